#pragma once

#include <cstddef>
#include <cstdint>

namespace tolma::fuzz {

// Each runs one input of arbitrary bytes through a part of the program that
// reads outside data. The fuzzers call them, and the corpus replay test runs
// every stored input through them in an ordinary build. They return 0.

// The bytes as a WAV file: checked, opened and decoded as Start Processing does.
int FuzzWaveFile(const uint8_t* data, size_t size);
// The bytes as a BMP file: loaded, saved again and drawn.
int FuzzBitmapLoad(const uint8_t* data, size_t size);
// The bytes as tolma.dat, its presets applied, and as name=value lines.
int FuzzConfiguration(const uint8_t* data, size_t size);
// The first bytes as the parameter records, the rest as samples for the
// decoder and the stand-by detectors.
int FuzzDecoder(const uint8_t* data, size_t size);
// The first bytes as the parameter records, the rest as samples (raw audio,
// or the levels of a keyed APT or fax tone) for the enhanced decoder.
int FuzzEnhancedDecoder(const uint8_t* data, size_t size);

}  // namespace tolma::fuzz
