#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/picture_geometry.h"

namespace tolma::cli {

// The reason, in one line, when the block cannot hold a single row.
std::optional<std::string> BlockTooSmall(int16_t bitmapKBytes, const engine::PictureGeometry& g);

// What a picture that filled before its recording ended tells: the lines it
// holds, the seconds of the recording left, and the block that would hold
// the rows a whole decode makes (rowsNeeded).
std::string PictureFullNote(int lines, double secondsLeft, int64_t rowsNeeded, int32_t rowStride);

}  // namespace tolma::cli
