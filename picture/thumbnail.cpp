/*
 * Shrinks a picture by averaging: each output pixel covers a block of source pixels, whose palette
 * colours are looked up, summed per channel and divided by their number. Colours are averaged
 * rather than indices, because neighbouring indices need not be similar colours.
 */
#include "picture/thumbnail.h"

#include <algorithm>
#include <cstddef>

namespace tolma::picture {
namespace {

// The colour of pixel x of bitmap row `row`, at 1, 4 or 8 bits a pixel.
const RgbQuad& PixelColour(const PictureStore& store, int x, int row) {
  const uint8_t* bits =
      store.bits.data() + store.bitsOffset + static_cast<size_t>(row) * store.rowStride;
  const int depth = store.bitsPerPixel;
  const int perByte = 8 / depth;
  // The leftmost pixel sits in the high bits: at 4 bits, x = 2 shifts by 4 and x = 3 by 0.
  const int shift = 8 - depth * (x % perByte + 1);
  const int index = (bits[x / perByte] >> shift) & ((1 << depth) - 1);
  return store.colourTable[static_cast<size_t>(index)];
}

}  // namespace

RgbPicture Thumbnail(const PictureStore& store, int width) {
  RgbPicture out;
  if (!store.HasRows() || store.pictureWidth <= 0 || width <= 0) return out;
  const int rows = store.lastRow - store.firstRow + 1;
  out.width = std::min<int>(width, store.pictureWidth);
  // 800 rows of 1024 pixels at width 256 give 200 rows; 3 rows would give 0, so the height is held
  // at 1.
  out.height =
      std::max(1, static_cast<int>(static_cast<int64_t>(rows) * out.width / store.pictureWidth));
  out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
  for (int ty = 0; ty < out.height; ++ty) {
    // Bitmap rows count upward from the bottom; thumbnail rows go top-down.
    const int top = ty * rows / out.height;
    // Each block ends where the next begins, so no row is skipped or counted twice: 10 rows into 4
    // start at 0, 2, 5 and 7.
    const int bottom = std::max(top + 1, (ty + 1) * rows / out.height);
    for (int tx = 0; tx < out.width; ++tx) {
      const int left = tx * store.pictureWidth / out.width;
      const int right = std::max(left + 1, (tx + 1) * store.pictureWidth / out.width);
      int64_t sum[3] = {0, 0, 0};
      for (int y = top; y < bottom; ++y) {
        const int row = store.firstRow + rows - 1 - y;
        for (int x = left; x < right; ++x) {
          const RgbQuad& c = PixelColour(store, x, row);
          sum[0] += c.red;
          sum[1] += c.green;
          sum[2] += c.blue;
        }
      }
      const int64_t n = static_cast<int64_t>(bottom - top) * (right - left);
      uint8_t* p = out.rgb.data() + (static_cast<size_t>(ty) * out.width + tx) * 3;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
  return out;
}

}  // namespace tolma::picture
