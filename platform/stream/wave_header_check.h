#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tolma::platform::stream {

inline constexpr size_t kWaveHeaderBytes = 44;

// kWaveInOk when the 44-byte header describes 11025 samples a second of
// `bytesPerSample`-byte samples; otherwise kWaveInBadFormat, with the reason
// in `reason`.
int CheckWaveHeader(std::span<const uint8_t> header, uint16_t bytesPerSample, std::string& reason);

}  // namespace tolma::platform::stream
