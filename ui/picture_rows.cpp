/*
 * Checks the picture's layout against the real size of its pixel block before giving out a raw
 * pointer to the rows.
 */
#include "ui/picture_rows.h"

namespace tolma::ui {

uint8_t* LockRows(picture::PictureStore& p, int rows) {
  if (p.bits.empty() || p.bitsOffset < 0 || p.rowStride <= 0 || rows < 0) return nullptr;
  if (p.bitsPerPixel != 1 && p.bitsPerPixel != 4 && p.bitsPerPixel != 8) return nullptr;
  // Computed in 64 bits, so large dimensions cannot overflow and slip past the checks.
  const int64_t rowBits = static_cast<int64_t>(p.pictureWidth) * p.bitsPerPixel;
  if (rowBits > static_cast<int64_t>(p.rowStride) * 8) return nullptr;
  const int64_t end = p.bitsOffset + static_cast<int64_t>(rows) * p.rowStride;
  if (end > static_cast<int64_t>(p.bits.size())) return nullptr;
  return p.bits.data() + p.bitsOffset;
}

}  // namespace tolma::ui
