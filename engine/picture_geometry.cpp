/*
 * Derives the row shape from the parameters; the width is settled first because the stride depends
 * on it.
 */
#include "engine/picture_geometry.h"

#include <algorithm>

#include "base/row_stride.h"
#include "picture/picture_kind.h"

namespace tolma::engine {

PictureGeometry PictureGeometryOf(const config::ParameterSet& p, bool halfWidth) {
  PictureGeometry g;
  const int16_t width = halfWidth ? static_cast<int16_t>(p.pixelsPerLine / 2) : p.pixelsPerLine;
  // Clamped after halving: 15 pixels halve to 7 and become 10.
  g.width = std::clamp(width, kMinPictureWidth, kMaxPictureWidth);
  g.bitsPerPixel =
      static_cast<int16_t>(picture::BitsPerPixelOf(picture::KindOfMode(p.pictureMode)));
  g.rowStride = static_cast<int32_t>(RowStride(g.bitsPerPixel, g.width));
  return g;
}

}  // namespace tolma::engine
