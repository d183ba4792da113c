#include "dsp/portable_math.h"

#include <array>
#include <cmath>

#include "base/numeric.h"

namespace tolma::dsp {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// ln 2 split so that k * kLn2High is exact for any exponent k.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kSqrtHalf = 0.7071067811865476;

// Taylor coefficients of sin x: x, -x^3/3!, ... up to x^23, whose remainder
// stays below 1e-20 for |x| <= pi/2.
constexpr std::array<double, 12> SineCoefficients() {
  std::array<double, 12> c{};
  c[0] = 1;
  for (int k = 1; k < 12; ++k) c[k] = -c[k - 1] / ((2.0 * k) * (2.0 * k + 1));
  return c;
}

// 1/(2k+1) of the series atanh s = s + s^3/3 + ...; with |s| <= 0.172 twelve
// terms are past double precision.
constexpr std::array<double, 12> AtanhCoefficients() {
  std::array<double, 12> c{};
  for (int k = 0; k < 12; ++k) c[k] = 1.0 / (2.0 * k + 1);
  return c;
}

// 1/n! of e^r up to r^15, below 1e-18 for |r| <= ln(2)/2.
constexpr std::array<double, 16> ExpCoefficients() {
  std::array<double, 16> c{};
  c[0] = 1;
  for (int n = 1; n < 16; ++n) c[n] = c[n - 1] / n;
  return c;
}

double OddSeries(const std::array<double, 12>& c, double x) {
  const double x2 = x * x;
  double sum = c[11];
  for (int k = 10; k >= 0; --k) sum = c[k] + x2 * sum;
  return x * sum;
}

}  // namespace

double SinTurns(double turns) {
  double r = turns - std::floor(turns + 0.5);
  // Fold onto a quarter cycle, where the series converges fastest.
  if (r > 0.25) r = 0.5 - r;
  if (r < -0.25) r = -0.5 - r;
  static constexpr std::array<double, 12> kSine = SineCoefficients();
  return OddSeries(kSine, kTwoPi * r);
}

double NaturalLog(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);
  if (m < kSqrtHalf) {
    m *= 2;
    --exponent;
  }
  // ln m = 2 atanh((m - 1) / (m + 1)) with m in [sqrt(1/2), sqrt(2)).
  static constexpr std::array<double, 12> kAtanh = AtanhCoefficients();
  const double s = (m - 1) / (m + 1);
  return exponent * kLn2High + (exponent * kLn2Low + 2 * OddSeries(kAtanh, s));
}

double Exp(double x) {
  // e^x = 2^k e^r with |r| <= ln(2)/2.
  const double k = std::floor(x / (kLn2High + kLn2Low) + 0.5);
  const double r = (x - k * kLn2High) - k * kLn2Low;
  static constexpr std::array<double, 16> kExp = ExpCoefficients();
  double sum = kExp[15];
  for (int n = 14; n >= 0; --n) sum = kExp[n] + r * sum;
  return std::ldexp(sum, TruncInt32(k));
}

}  // namespace tolma::dsp
