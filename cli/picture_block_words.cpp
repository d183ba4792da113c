/*
 * Words the messages about a picture block that is too small for one row, or that filled before
 * the recording ended. Sizes come from the shared block arithmetic, so the advice follows its
 * limits.
 */
#include "cli/picture_block_words.h"

#include <cstdio>

#include "acquisition/picture_block.h"
#include "picture/picture_store.h"

namespace tolma::cli {

using acquisition::KBytesForRows;

std::optional<std::string> BlockTooSmall(int16_t bitmapKBytes, const engine::PictureGeometry& g) {
  // bitmapKBytes=1 gives 1024 bytes, too few for a row of 2000 bytes, so the message is made.
  if (picture::RowCapacity(static_cast<int64_t>(bitmapKBytes) * 1024, g.rowStride) >= 1)
    return std::nullopt;
  char text[200];
  std::snprintf(text, sizeof text,
                "bitmapKBytes=%d is smaller than one picture row (%d pixels at %d bits take %d "
                "bytes): give bitmapKBytes=%d or more",
                bitmapKBytes, g.width, g.bitsPerPixel, g.rowStride,
                KBytesForRows(1, g.rowStride).value_or(1));
  return text;
}

std::string PictureFullNote(int lines, double secondsLeft, int64_t rowsNeeded, int32_t rowStride) {
  char text[240];
  const std::optional<int16_t> block = KBytesForRows(rowsNeeded, rowStride);
  const int n = std::snprintf(text, sizeof text,
                              "the picture is full after %d line%s, %.1f s before the recording "
                              "ends; the rest was not decoded",
                              lines, lines == 1 ? "" : "s", secondsLeft);
  if (block) {
    // Goes on at the end of the first part: after 90 characters it writes from text[90], over the
    // terminating null, with 150 bytes left.
    std::snprintf(text + n, sizeof text - n, " (--set bitmapKBytes=%d would hold it)", *block);
  } else {
    std::snprintf(text + n, sizeof text - n,
                  " (a picture holds at most %d lines: decode the rest with "
                  "--set fastForwardSeconds=...)",
                  picture::kMaxPictureRows);
  }
  return text;
}

}  // namespace tolma::cli
