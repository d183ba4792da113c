#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolma::synth {

// Samples are in full-scale units: +-1 is the edge of the sample range. Both
// conversions round to nearest (halves away from zero) and clip, never wrap.
uint8_t ToUnsigned8(float sample);  // 128 is zero, 1 step is 1/128
int16_t ToSigned16(float sample);   // 1 step is 1/32768

// A mono 11025 Hz WAV file with the canonical 44-byte header, 8 or 16 bits a
// sample; nullopt when the data would not fit the header's 32-bit sizes.
std::optional<std::vector<uint8_t>> EncodeWave(std::span<const float> samples, int bitsPerSample);

}  // namespace tolma::synth
