#pragma once

#include <cstdint>
#include <optional>

#include "config/parameter_set.h"

namespace tolma::acquisition {

// The rule by which both programs size the picture block for a recording,
// so that they draw the same picture of it.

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

}  // namespace tolma::acquisition
