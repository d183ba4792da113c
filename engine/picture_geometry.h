#pragma once

#include <cstdint>

#include "config/parameter_set.h"

namespace tolma::engine {

// The picture width SetUp accepts; pixelsPerLine outside is clamped to it.
inline constexpr int16_t kMinPictureWidth = 10;
inline constexpr int16_t kMaxPictureWidth = 4000;

// The shape of the rows SetUp makes of the parameters.
struct PictureGeometry {
  int16_t width = 0;         // pixels
  int16_t bitsPerPixel = 0;  // 1, 4 or 8
  int32_t rowStride = 0;     // bytes of one row in the block
};

// halfWidth: a stand-by start on the second start tone with halfWidthOnTone2 set.
PictureGeometry PictureGeometryOf(const config::ParameterSet& p, bool halfWidth);

}  // namespace tolma::engine
