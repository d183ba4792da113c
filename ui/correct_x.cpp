/*
 * Shifts the rows in place in one upward pass, with a small buffer for the pixels that the pass
 * would otherwise overwrite too early.
 */
#include "ui/correct_x.h"

#include <vector>

#include "ui/picture_rows.h"

namespace tolma::ui {

void ShiftLineStarts(uint8_t* rows, int rowCount, int32_t rowStride, int width, int bitsPerPixel,
                     int cut) {
  const int fromNext = width - cut;
  std::vector<uint8_t> head(static_cast<size_t>(cut));
  for (int y = 0; y + 1 < rowCount; ++y) {
    uint8_t* row = rows + static_cast<int64_t>(y) * rowStride;
    const uint8_t* next = row + rowStride;  // not rewritten yet: rows go upwards
    // Saved before the next loop destroys them: with width 10 and cut 3, pixels 0 to 2 return as 7
    // to 9.
    for (int i = 0; i < cut; ++i)
      head[static_cast<size_t>(i)] = static_cast<uint8_t>(PackedPixel(row, i, bitsPerPixel));
    for (int i = 0; i < fromNext; ++i)
      SetPackedPixel(row, i, bitsPerPixel, PackedPixel(next, cut + i, bitsPerPixel));
    for (int i = 0; i < cut; ++i)
      SetPackedPixel(row, fromNext + i, bitsPerPixel, head[static_cast<size_t>(i)]);
  }
}

}  // namespace tolma::ui
