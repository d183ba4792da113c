#pragma once

#include <cstdint>

#include "picture/picture_store.h"
#include "platform/bitmap_pixels.h"

namespace tolma::ui {

// Row 0 of the picture's pixels, or nothing when the pixel block is missing or
// too small for `rows` rows: the tools then leave the picture alone.
uint8_t* LockRows(picture::PictureStore& picture, int rows);

using platform::PackedPixel;
using platform::SetPackedPixel;

}  // namespace tolma::ui
