#pragma once

#include <cstdint>

#include "picture/picture_store.h"

namespace tolma::ui {

// Row 0 of the picture's pixels, or nothing when the pixel block is missing or
// too small for `rows` rows: the tools then leave the picture alone.
uint8_t* LockRows(picture::PictureStore& picture, int rows);

// Pixels of 1, 4 or 8 bits packed from the high bits of each byte, the left
// pixel first, as the rows of the bitmap hold them.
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

}  // namespace tolma::ui
