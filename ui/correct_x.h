#pragma once

#include <cstdint>

namespace tolma::ui {

// Moves the start of every line: row y becomes the pixels from `cut` to the
// end of row y + 1 followed by the pixels 0 to cut - 1 of row y, for rows 0 to
// rows - 2 in ascending order (cut 1 to width; cut = width changes nothing).
// Only pixel bits are written; the padding at the end of each row stays.
void ShiftLineStarts(uint8_t* rows, int rowCount, int32_t rowStride, int width, int bitsPerPixel,
                     int cut);

}  // namespace tolma::ui
