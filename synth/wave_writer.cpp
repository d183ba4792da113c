/*
 * Converts full-scale float samples to 8 or 16-bit integers and packs them behind a WAV header,
 * refusing data too long for its size fields.
 */
#include "synth/wave_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "acquisition/wave_header.h"
#include "base/numeric.h"

namespace tolma::synth {
namespace {

double RoundClipped(double scaled, double lo, double hi) {
  return std::clamp(std::round(scaled), lo, hi);
}

}  // namespace

uint8_t ToUnsigned8(float sample) {
  // Clipping comes before the narrowing: 0.5 gives 192, while 1.0 gives 256 and is held at 255.
  return TruncTo<uint8_t>(RoundClipped(128.0 + 128.0 * sample, 0, 255));
}

int16_t ToSigned16(float sample) {
  return TruncInt16(RoundClipped(32768.0 * sample, -32768, 32767));
}

std::optional<std::vector<uint8_t>> EncodeWave(std::span<const float> samples, int bitsPerSample) {
  const uint16_t bytesPerSample = bitsPerSample == 8 ? 1 : 2;
  const uint64_t dataBytes = static_cast<uint64_t>(samples.size()) * bytesPerSample;
  // The RIFF size field counts the 36 header bytes after it as well as the data, so the sum must
  // fit too.
  constexpr uint64_t kMaxData = std::numeric_limits<int32_t>::max() - 36;
  if (dataBytes > kMaxData) return std::nullopt;

  const auto header = acquisition::BuildWaveHeader(bytesPerSample, static_cast<int32_t>(dataBytes));
  std::vector<uint8_t> out(header.begin(), header.end());
  out.reserve(header.size() + dataBytes);
  for (float s : samples) {
    if (bytesPerSample == 1) {
      out.push_back(ToUnsigned8(s));
    } else {
      // WAV stores the low byte first. The unsigned copy keeps the two's complement bits: -2
      // becomes 0xFFFE and is written as FE, FF.
      const auto v = static_cast<uint16_t>(ToSigned16(s));
      out.push_back(static_cast<uint8_t>(v & 0xFF));
      out.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  return out;
}

}  // namespace tolma::synth
