#include "dsp/fir_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "dsp/portable_math.h"

namespace tolma::dsp {
namespace {

void CheckTapCount(const char* design, int tapCount) {
  if (tapCount < 1 || tapCount % 2 == 0)
    throw std::invalid_argument(std::string(design) + ": tap count " + std::to_string(tapCount) +
                                " is not odd and positive");
}

void CheckBand(const char* design, double lowHz, double highHz, double sampleRate) {
  // The comparisons are negated so that a NaN, which fails every ordered comparison, is rejected
  // too.
  if (!(sampleRate > 0) || !(lowHz >= 0) || !(highHz > lowHz) || !(highHz <= sampleRate / 2))
    throw std::invalid_argument(std::string(design) + ": band " + std::to_string(lowHz) + "-" +
                                std::to_string(highHz) + " Hz does not fit a sample rate of " +
                                std::to_string(sampleRate) + " Hz");
}

// Designs use the portable sine, so the taps are the same bits with every C library.
double CosTurns(double turns) {
  return SinTurns(turns + 0.25);
}

double Blackman(int n, int tapCount) {
  // A single tap would otherwise divide by zero below. For longer designs the window runs from
  // 0.42 - 0.5 + 0.08 = 0 at the ends to 0.42 + 0.5 + 0.08 = 1 in the middle.
  if (tapCount == 1) return 1;
  const double turns = static_cast<double>(n) / (tapCount - 1);
  return 0.42 - 0.5 * CosTurns(turns) + 0.08 * CosTurns(2 * turns);
}

// Ideal low pass of cutoff `fraction` of the sample rate, windowed, unnormalised.
std::vector<double> WindowedSinc(double fraction, int tapCount) {
  std::vector<double> taps(static_cast<size_t>(tapCount));
  const int middle = (tapCount - 1) / 2;
  for (int n = 0; n < tapCount; ++n) {
    const int k = n - middle;
    // At k = 0 the quotient would be 0 / 0, so its limit, 2 * fraction, is used.
    const double sinc =
        k == 0 ? 2 * fraction
               : std::sin(2 * std::numbers::pi * fraction * k) / (std::numbers::pi * k);
    taps[static_cast<size_t>(n)] = sinc * Blackman(n, tapCount);
  }
  return taps;
}

std::vector<float> Scaled(const std::vector<double>& taps, double gain) {
  std::vector<float> out(taps.size());
  for (size_t i = 0; i < taps.size(); ++i) out[i] = static_cast<float>(taps[i] / gain);
  return out;
}

// Four partial sums in a fixed order: the same result on every machine and
// short enough dependency chains for the loop to run at speed.
double Dot(const float* taps, const float* x, size_t count) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    s0 += static_cast<double>(taps[k]) * x[k];
    s1 += static_cast<double>(taps[k + 1]) * x[k + 1];
    s2 += static_cast<double>(taps[k + 2]) * x[k + 2];
    s3 += static_cast<double>(taps[k + 3]) * x[k + 3];
  }
  // The up to three taps left over go into s0: with 7 taps, one round of four is followed by three
  // additions here.
  for (; k < count; ++k) s0 += static_cast<double>(taps[k]) * x[k];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace

std::vector<float> DesignLowPass(double cutoffHz, double sampleRate, int tapCount) {
  CheckTapCount("DesignLowPass", tapCount);
  if (!(sampleRate > 0) || !(cutoffHz >= 0) || !(cutoffHz <= sampleRate / 2))
    throw std::invalid_argument("DesignLowPass: cutoff " + std::to_string(cutoffHz) +
                                " Hz does not fit a sample rate of " + std::to_string(sampleRate) +
                                " Hz");
  const std::vector<double> taps = WindowedSinc(cutoffHz / sampleRate, tapCount);
  // The response at 0 Hz is the plain sum of the taps, so dividing by it makes that gain 1.
  double sum = 0;
  for (double t : taps) sum += t;
  return Scaled(taps, sum);
}

std::vector<float> DesignBandPass(double lowHz, double highHz, double sampleRate, int tapCount) {
  CheckTapCount("DesignBandPass", tapCount);
  CheckBand("DesignBandPass", lowHz, highHz, sampleRate);
  // The prototype is a low pass of half the band's width: for 1000-2000 Hz it cuts off at 500 Hz
  // and is then shifted to 1500 Hz.
  std::vector<double> taps = WindowedSinc((highHz - lowHz) / 2 / sampleRate, tapCount);
  const double centre = (lowHz + highHz) / 2 / sampleRate;  // turns a sample
  const int middle = (tapCount - 1) / 2;
  // Symmetric taps: the response at the centre is real, sum of t[n] cos(w (n - middle)).
  double gain = 0;
  for (int n = 0; n < tapCount; ++n) {
    const double c = CosTurns(centre * (n - middle));
    // Multiplying by a cosine moves half of the response to each of +centre and -centre; the
    // factor 2 restores its height.
    taps[static_cast<size_t>(n)] *= 2 * c;
    gain += taps[static_cast<size_t>(n)] * c;
  }
  return Scaled(taps, gain);
}

std::vector<float> WindowOrder(std::vector<float> taps, const char* who) {
  if (taps.empty()) throw std::invalid_argument(std::string(who) + ": no taps");
  std::reverse(taps.begin(), taps.end());
  return taps;
}

FirFilter::FirFilter(std::vector<float> taps)
    : taps_(WindowOrder(std::move(taps), "FirFilter")), history_(taps_.size()) {}

void FirFilter::Reset() {
  history_.Reset();
}

float FirFilter::Step(float x) {
  const float* window = history_.Push(x);
  return static_cast<float>(Dot(taps_.data(), window, taps_.size()));
}

void FirFilter::Process(std::span<const float> in, std::span<float> out) {
  for (size_t i = 0; i < in.size(); ++i) out[i] = Step(in[i]);
}

ComplexFirFilter::ComplexFirFilter(std::vector<float> taps)
    : taps_(WindowOrder(std::move(taps), "ComplexFirFilter")),
      real_(taps_.size()),
      imag_(taps_.size()) {}

void ComplexFirFilter::Reset() {
  real_.Reset();
  imag_.Reset();
}

std::complex<float> ComplexFirFilter::Step(std::complex<float> x) {
  const float* re = real_.Push(x.real());
  const float* im = imag_.Push(x.imag());
  return {static_cast<float>(Dot(taps_.data(), re, taps_.size())),
          static_cast<float>(Dot(taps_.data(), im, taps_.size()))};
}

void ComplexFirFilter::Process(std::span<const std::complex<float>> in,
                               std::span<std::complex<float>> out) {
  for (size_t i = 0; i < in.size(); ++i) out[i] = Step(in[i]);
}

}  // namespace tolma::dsp
