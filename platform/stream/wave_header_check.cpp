/*
 * Passes a WAV header when its rate field is 11025 and its block-align field equals the wanted
 * bytes per sample; a mismatch puts the found and wanted values into the reason.
 */
#include "platform/stream/wave_header_check.h"

#include "platform/wave_input.h"

namespace tolma::platform::stream {
namespace {

uint32_t LittleEndian(std::span<const uint8_t> bytes, size_t offset, size_t size) {
  uint32_t value = 0;
  // Starts at the last byte so that the first ends lowest: 11 2B 00 00 gives 0x2B11, which is
  // 11025.
  for (size_t i = size; i-- > 0;) value = (value << 8) | bytes[offset + i];
  return value;
}

}  // namespace

int CheckWaveHeader(std::span<const uint8_t> header, uint16_t bytesPerSample, std::string& reason) {
  // Must precede the field reads, because indexing a span checks no bounds.
  if (header.size() < kWaveHeaderBytes) {
    reason = "shorter than a 44-byte WAV header";
    return kWaveInBadFormat;
  }
  const uint32_t rate = LittleEndian(header, 24, 4);
  const uint32_t blockAlign = LittleEndian(header, 32, 2);
  if (rate == 11025 && blockAlign == bytesPerSample) return kWaveInOk;
  reason = std::to_string(rate) + " Hz with " + std::to_string(blockAlign) +
           " bytes a sample, but the capture needs 11025 Hz with " +
           std::to_string(bytesPerSample) + (bytesPerSample == 1 ? " byte" : " bytes") +
           " a sample";
  return kWaveInBadFormat;
}

}  // namespace tolma::platform::stream
