/*
 * Produces repeatable Gaussian noise: a PCG32 generator supplies words, pairs of words become
 * uniform numbers, and pairs of those become two normal values by the Box-Muller method. The same
 * seed gives the same sequence, and AddWhiteNoise starts a new generator on each call.
 */
#include "dsp/gaussian_noise.h"

#include <cmath>

#include "dsp/portable_math.h"

namespace tolma::dsp {
namespace {

// PCG32's multiplier and a fixed odd stream increment.
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;
constexpr double kLn10 = 2.302585092994046;

}  // namespace

GaussianNoise::GaussianNoise(uint64_t seed) {
  NextWord();
  state_ += seed;
  NextWord();
}

uint32_t GaussianNoise::NextWord() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

double GaussianNoise::NextUniform() {
  // 53 random bits: 27 from one word and 26 from the next.
  const double high = NextWord() >> 5;
  const double low = NextWord() >> 6;
  // The + 1 shifts the range to (0, 1], so the logarithm in Next never receives zero.
  return (high * 67108864.0 + low + 1) / 9007199254740992.0;
}

double GaussianNoise::Next() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_;
  }
  const double radius = std::sqrt(-2 * NaturalLog(NextUniform()));
  const double turns = NextUniform();
  // Sine and cosine of one angle give two independent values; the sine is kept for the next call.
  spare_ = radius * SinTurns(turns);
  haveSpare_ = true;
  return radius * SinTurns(turns + 0.25);
}

double MeanPower(std::span<const float> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return sum / static_cast<double>(samples.size());
}

void AddWhiteNoise(std::span<float> samples, double signalPower, double snrDb, uint64_t seed) {
  GaussianNoise noise(seed);
  // Noise power is signal power over 10^(snrDb / 10): power 0.5 at 20 dB gives 0.005, an rms of
  // about 0.071.
  const double rms = std::sqrt(signalPower / Exp(snrDb / 10 * kLn10));
  for (float& s : samples) s = static_cast<float>(s + rms * noise.Next());
}

}  // namespace tolma::dsp
