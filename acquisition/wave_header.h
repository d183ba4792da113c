#pragma once

#include <array>
#include <cstdint>

namespace tolma::acquisition {

inline constexpr int kWaveHeaderBytes = 44;
using WaveHeader = std::array<uint8_t, kWaveHeaderBytes>;

// The canonical header of a mono 11025 Hz PCM file with that many data bytes.
WaveHeader BuildWaveHeader(uint16_t bytesPerSample, int32_t dataBytes);

// The fields the program reads from a header.
uint16_t HeaderSampleRateLow16(const WaveHeader& header);
uint16_t HeaderBlockAlignment(const WaveHeader& header);

// What the file run takes: 11025 Hz (the rate's low 16 bits) with 1 or 2
// bytes a sample; nothing else of the header is looked at.
bool AcceptedWaveHeader(const WaveHeader& header);
// "RIFF" and "WAVE" where a WAV file has them.
bool HasWaveSignature(const WaveHeader& header);

}  // namespace tolma::acquisition
