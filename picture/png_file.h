#pragma once

#include <optional>
#include <string>

#include "picture/picture_store.h"
#include "picture/rgb_picture.h"

namespace tolma::picture {

// Writes the picture's data rows as a palette PNG, top row first, with the
// colours of the colour table. Returns an error text, or nullopt.
std::optional<std::string> WritePngFile(const std::string& path, const PictureStore& store);

// Writes an RGB picture as a truecolour PNG. Returns an error text, or nullopt.
std::optional<std::string> WriteRgbPngFile(const std::string& path, const RgbPicture& picture);

}  // namespace tolma::picture
