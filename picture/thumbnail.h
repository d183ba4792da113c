#pragma once

#include "picture/picture_store.h"
#include "picture/rgb_picture.h"

namespace tolma::picture {

// The picture's data rows shrunk to at most `width` pixels across, the height
// in proportion, each pixel the mean colour of the block it covers; top row
// first. Empty when the picture has no rows.
RgbPicture Thumbnail(const PictureStore& store, int width);

}  // namespace tolma::picture
