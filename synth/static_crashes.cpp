/*
 * Adds bursts of decaying noise to existing samples. One seeded generator supplies the gaps, decay
 * times and noise in turn, so the order of the draws determines the output.
 */
#include "synth/static_crashes.h"

#include <cmath>

#include "base/numeric.h"
#include "dsp/gaussian_noise.h"
#include "dsp/portable_math.h"

namespace tolma::synth {
namespace {

constexpr double kRiseSeconds = 0.001;
constexpr double kShortestDecaySeconds = 0.005;
constexpr double kLongestDecaySeconds = 0.040;
// A crash is over when it has fallen by e^-7 (60 dB).
constexpr double kDecaysToSilence = 7;

}  // namespace

void AddStaticCrashes(std::span<float> samples, double sampleRate, double perMinute,
                      double peakPower, uint64_t seed) {
  // The negated test also turns away NaN, and zero would divide by zero below.
  if (!(perMinute > 0)) return;
  dsp::GaussianNoise random(seed);
  const double meanGap = 60 * sampleRate / perMinute;
  const double peak = std::sqrt(peakPower);
  const double rise = kRiseSeconds * sampleRate;
  const auto count = static_cast<double>(samples.size());
  // The negative logarithm of a uniform draw gives exponential gaps: at 60 a minute and 11025 Hz
  // the mean gap is 11025 samples, and a draw of 0.5 gives about 7642. Gaps run from start to
  // start, so crashes may overlap and add up.
  for (double at = -meanGap * dsp::NaturalLog(random.NextUniform()); at < count;
       at -= meanGap * dsp::NaturalLog(random.NextUniform())) {
    const double decay =
        sampleRate * (kShortestDecaySeconds +
                      (kLongestDecaySeconds - kShortestDecaySeconds) * random.NextUniform());
    const double fall = dsp::Exp(-1 / decay);
    const auto start = TruncTo<int64_t>(at);
    const auto end = TruncTo<int64_t>(std::min(count, at + rise + kDecaysToSilence * decay));
    double envelope = 1;
    for (int64_t n = start; n < end; ++n) {
      const double position = static_cast<double>(n - start);
      // The envelope holds at 1 during the linear rise, so the decay sets out from the peak.
      if (position >= rise) envelope *= fall;
      const double level = position < rise ? position / rise : envelope;
      float& s = samples[static_cast<size_t>(n)];
      s = F(s + peak * level * random.Next());
    }
  }
}

}  // namespace tolma::synth
