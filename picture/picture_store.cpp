/*
 * Sizes the pixel block and derives the palette from the colour table; the row limit comes from
 * block size and stride, so the stride is computed first.
 */
#include "picture/picture_store.h"

#include <algorithm>

#include "base/row_stride.h"

namespace tolma::picture {

int16_t RowCapacity(int64_t blockBytes, int32_t rowStride) {
  if (rowStride <= 0 || blockBytes <= 0) return 0;
  // The cap applies in 64 bits before the cast: room for 16384 rows becomes 8000, which fits
  // int16_t.
  return static_cast<int16_t>(std::min<int64_t>(blockBytes / rowStride, kMaxPictureRows));
}

PictureStore CreatePictureStore(int16_t bitmapKBytes) {
  PictureStore s;
  s.bitsPerPixel = 8;
  s.rowStride = static_cast<int32_t>(RowStride(s.bitsPerPixel, s.pictureWidth));
  const int64_t blockBytes = static_cast<int64_t>(bitmapKBytes) * 1024;
  s.maxLines = RowCapacity(blockBytes, s.rowStride);
  s.linesInPicture = 0;
  s.header = BitmapInfoHeader{};
  s.header.biWidth = s.pictureWidth;
  if (blockBytes > 0) s.bits.assign(static_cast<size_t>(blockBytes), 0);
  return s;
}

void PaletteFromColourTable(PictureStore& store, uint32_t count) {
  store.paletteCount = static_cast<uint16_t>(std::min<uint32_t>(count, 256));
  for (uint32_t i = 0; i < store.paletteCount; ++i) {
    // Colour-table entries lie blue first, palette entries red first.
    const RgbQuad& q = store.colourTable[i];
    store.palette[i] = PaletteEntry{q.red, q.green, q.blue, 0};
  }
}

}  // namespace tolma::picture
