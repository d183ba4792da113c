#pragma once

#include <cstdint>
#include <span>

namespace tolma::conversion {

// Full-scale samples to WAV sample bytes: 8-bit unsigned (128 is zero, one
// step is 1/128) or 16-bit signed little-endian (one step is 1/32768). Rounds
// to nearest, halves away from zero, and clips at the ends of the range,
// never wrapping; counts the samples it had to clip.
class SampleQuantiser {
 public:
  // 8 or 16.
  explicit SampleQuantiser(int bitsPerSample) : bytesPerSample_(bitsPerSample == 8 ? 1 : 2) {}

  int BytesPerSample() const { return bytesPerSample_; }
  // Writes in.size() × BytesPerSample() bytes to out.
  void Quantise(std::span<const float> in, uint8_t* out);
  // Samples beyond the range, and NaNs (written as zero).
  int64_t ClippedSamples() const { return clipped_; }

 private:
  int bytesPerSample_;
  int64_t clipped_ = 0;
};

}  // namespace tolma::conversion
