#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture_store.h"
#include "picture/rgb_picture.h"

namespace tolma::picture {

// One text chunk: a keyword of PNG's list ("Title", "Source", "Creation Time",
// "Software", "Comment") and its text, UTF-8.
struct PngText {
  std::string keyword;
  std::string text;
};

// Writes the picture's data rows as a palette PNG, top row first, with the
// colours of the colour table and the text chunks before the pixels, where a
// reader finds them without decoding any. Returns an error text, or nullopt.
std::optional<std::string> WritePngFile(const std::string& path, const PictureStore& store,
                                        const std::vector<PngText>& text = {});

// The same PNG as bytes; none when the picture has no rows or the encoder
// fails.
std::optional<std::vector<uint8_t>> EncodePng(const PictureStore& store,
                                              const std::vector<PngText>& text);

// Writes an RGB picture as a truecolour PNG. Returns an error text, or nullopt.
std::optional<std::string> WriteRgbPngFile(const std::string& path, const RgbPicture& picture);

// The text chunks of a PNG file, in file order; an error text when it cannot
// be read as PNG.
std::optional<std::string> ReadPngText(const std::string& path, std::vector<PngText>& text);

}  // namespace tolma::picture
