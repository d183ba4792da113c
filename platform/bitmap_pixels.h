#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace tolma::platform {

// Pixels of 1, 4 or 8 bits packed from the high bits of each byte, the left
// pixel first, as the rows of a bitmap hold them.
inline int PackedPixel(const uint8_t* row, int x, int bitsPerPixel) {
  const int bit = x * bitsPerPixel;
  const int shift = 8 - bitsPerPixel - bit % 8;
  return (row[bit / 8] >> shift) & ((1 << bitsPerPixel) - 1);
}

inline void SetPackedPixel(uint8_t* row, int x, int bitsPerPixel, int value) {
  const int bit = x * bitsPerPixel;
  const int shift = 8 - bitsPerPixel - bit % 8;
  const int mask = ((1 << bitsPerPixel) - 1) << shift;
  uint8_t& byte = row[bit / 8];
  byte = static_cast<uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

// A bitmap shown stretched or shrunk: each screen pixel shows the nearest
// source pixel, by whole dropped or repeated rows and columns, never blended.
// Screen rows go down while bitmap rows go up: the top screen row shows the
// source's top row.
inline int SourceRow(int dy, int height, int srcY, int srcHeight) {
  return srcY + srcHeight - 1 - static_cast<int>(static_cast<int64_t>(dy) * srcHeight / height);
}
inline int SourceColumn(int dx, int width, int srcX, int srcWidth) {
  return srcX + static_cast<int>(static_cast<int64_t>(dx) * srcWidth / width);
}

// The depths a bitmap's rows can be drawn from.
inline bool DrawableBitmap(const BitmapView& bitmap) {
  return bitmap.bits != nullptr && bitmap.colourTable != nullptr &&
         (bitmap.bitsPerPixel == 1 || bitmap.bitsPerPixel == 4 || bitmap.bitsPerPixel == 8);
}

}  // namespace tolma::platform
