#include "conversion/sample_quantiser.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace tolma::conversion {
namespace {

// Halves go away from zero on both sides, so a signal and its negative
// quantise to mirror images.
double RoundedSteps(float sample, double stepsPerFullScale) {
  return std::round(static_cast<double>(sample) * stepsPerFullScale);
}

}  // namespace

void SampleQuantiser::Quantise(std::span<const float> in, uint8_t* out) {
  const double steps = bytesPerSample_ == 1 ? 128.0 : 32768.0;
  const double lo = -steps;
  const double hi = steps - 1;
  for (const float sample : in) {
    double v = RoundedSteps(sample, steps);
    if (std::isnan(v) || v < lo || v > hi) {
      ++clipped_;
      v = std::isnan(v) ? 0 : std::clamp(v, lo, hi);
    }
    const int32_t q = TruncInt32(v);
    if (bytesPerSample_ == 1) {
      *out++ = static_cast<uint8_t>(q + 128);
    } else {
      const auto u = static_cast<uint16_t>(static_cast<int16_t>(q));
      *out++ = static_cast<uint8_t>(u & 0xFF);
      *out++ = static_cast<uint8_t>(u >> 8);
    }
  }
}

}  // namespace tolma::conversion
