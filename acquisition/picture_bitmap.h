#pragma once

#include "picture/picture_store.h"
#include "platform/canvas.h"

namespace tolma::acquisition {

// The picture's data rows as a canvas draws them.
inline platform::BitmapView BitmapOf(const picture::PictureStore& p) {
  platform::BitmapView b;
  b.bits = p.bits.data() + p.bitsOffset;
  b.width = p.pictureWidth;
  b.height = p.linesInPicture;
  b.bitsPerPixel = p.bitsPerPixel;
  b.rowStride = p.rowStride;
  b.colourTable = reinterpret_cast<const uint8_t*>(p.colourTable.data());
  return b;
}

}  // namespace tolma::acquisition
