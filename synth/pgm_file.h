#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "synth/grey_picture.h"

namespace tolma::synth {

// Binary PGM (P5), maxval 255.
std::vector<uint8_t> EncodePgm(const GreyPicture& picture);

// A picture, or why the bytes are not a usable P5 file.
struct PgmDecodeResult {
  std::optional<GreyPicture> picture;
  std::string error;
};

// Reads P5 with comments and any maxval up to 65535 (two bytes a sample above
// 255), scaled to 0..255. Size fields are checked against the bytes present
// before anything is allocated.
PgmDecodeResult DecodePgm(std::span<const uint8_t> bytes);

}  // namespace tolma::synth
