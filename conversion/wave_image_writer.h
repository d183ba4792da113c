#pragma once

#include <cstdint>
#include <span>

namespace tolma::conversion {

// Writes the program's own WAV layout (the canonical 44-byte header, mono,
// 11025 Hz) to an open file descriptor: a placeholder header, the samples as
// they come, then the real header once their number is known.
class WaveImageWriter {
 public:
  WaveImageWriter(int fd, uint16_t bytesPerSample) : fd_(fd), bytesPerSample_(bytesPerSample) {}

  // Each returns 0 or an errno; EFBIG when the data outgrow the header's sizes.
  int Begin();
  int Append(std::span<const uint8_t> bytes);
  int Finish();

 private:
  int fd_;
  uint16_t bytesPerSample_;
  int64_t dataBytes_ = 0;
};

}  // namespace tolma::conversion
