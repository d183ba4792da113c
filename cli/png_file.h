#pragma once

#include <optional>
#include <string>

#include "picture/picture_store.h"

namespace tolma::cli {

// Writes the picture's data rows as a palette PNG, top row first, with the
// colours of the colour table. Returns an error text, or nullopt.
std::optional<std::string> WritePngFile(const std::string& path,
                                        const picture::PictureStore& store);

}  // namespace tolma::cli
