#pragma once

#include <optional>
#include <string>

#include "enhanced/false_colour.h"
#include "picture/picture_store.h"

namespace tolma::cli {

// Writes the picture's data rows as a palette PNG, top row first, with the
// colours of the colour table. Returns an error text, or nullopt.
std::optional<std::string> WritePngFile(const std::string& path,
                                        const picture::PictureStore& store);

// Writes an RGB picture as a truecolour PNG. Returns an error text, or nullopt.
std::optional<std::string> WriteRgbPngFile(const std::string& path,
                                           const enhanced::RgbPicture& picture);

}  // namespace tolma::cli
