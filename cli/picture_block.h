#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/parameter_set.h"
#include "engine/picture_geometry.h"

namespace tolma::cli {

// The bitmapKBytes that holds every row a recording of `samples` samples can
// fill, when the block that `settings` gives holds fewer; else that block.
// Never more than the largest block.
int16_t BlockForRecording(const config::ParameterSet& p, const config::StartupSettings& settings,
                          int64_t samples);

// The bitmapKBytes that holds `rows` rows of `rowStride` bytes; none when no
// block or picture is that large.
std::optional<int16_t> KBytesForRows(int64_t rows, int32_t rowStride);

// The rows a whole decode makes at the rate of the part decoded, with a few to spare.
int64_t RowsForWholeRecording(int lines, int64_t samplesRead, int64_t samplesTotal);

// The reason, in one line, when the block cannot hold a single row.
std::optional<std::string> BlockTooSmall(int16_t bitmapKBytes, const engine::PictureGeometry& g);

// What a picture that filled before its recording ended tells: the lines it
// holds, the seconds of the recording left, and the block that would hold
// the rows a whole decode makes (rowsNeeded).
std::string PictureFullNote(int lines, double secondsLeft, int64_t rowsNeeded, int32_t rowStride);

}  // namespace tolma::cli
