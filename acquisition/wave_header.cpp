/*
 * Builds and reads the 44-byte WAV header as plain bytes at fixed offsets. Put16, Put32 and Get16
 * fix the byte order to little-endian whatever the processor, and the checks read their fields
 * through the same offsets that BuildWaveHeader writes.
 */
#include "acquisition/wave_header.h"

#include <cstring>

namespace tolma::acquisition {
namespace {

// Low byte first: 11025 is 0x2B11 and is stored as 0x11, 0x2B.
void Put16(WaveHeader& h, int at, uint32_t v) {
  h[at] = static_cast<uint8_t>(v);
  h[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(WaveHeader& h, int at, uint32_t v) {
  Put16(h, at, v & 0xFFFF);
  Put16(h, at + 2, v >> 16);
}

uint16_t Get16(const WaveHeader& h, int at) {
  return static_cast<uint16_t>(h[at] | (h[at + 1] << 8));
}

}  // namespace

WaveHeader BuildWaveHeader(uint16_t bytesPerSample, int32_t dataBytes) {
  WaveHeader h{};
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own 8 bytes, so it is the data plus 44 - 8 = 36: 1000 data bytes
  // give 1036.
  Put32(h, 4, static_cast<uint32_t>(dataBytes) + 36);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h, 16, 16);
  // Format 1 is PCM, and the next field is one channel, which makes the block alignment equal to
  // the bytes per sample.
  Put16(h, 20, 1);
  Put16(h, 22, 1);
  Put32(h, 24, 11025);
  Put32(h, 28, 11025u * bytesPerSample);
  Put16(h, 32, bytesPerSample);
  Put16(h, 34, 8u * bytesPerSample);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h, 40, static_cast<uint32_t>(dataBytes));
  return h;
}

uint16_t HeaderSampleRateLow16(const WaveHeader& header) {
  return Get16(header, 24);
}
uint16_t HeaderBlockAlignment(const WaveHeader& header) {
  return Get16(header, 32);
}

bool AcceptedWaveHeader(const WaveHeader& header) {
  const uint16_t bytesPerSample = HeaderBlockAlignment(header);
  return HeaderSampleRateLow16(header) == 11025 && (bytesPerSample == 1 || bytesPerSample == 2);
}

bool HasWaveSignature(const WaveHeader& header) {
  return std::memcmp(header.data(), "RIFF", 4) == 0 &&
         std::memcmp(header.data() + 8, "WAVE", 4) == 0;
}

}  // namespace tolma::acquisition
