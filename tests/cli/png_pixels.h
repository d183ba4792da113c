/*
 * Decodes a whole PNG through libpng's simplified API into packed RGB that tests index by pixel.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolma::test {

// A PNG file as RGB bytes, rows top-down; empty when it cannot be read.
struct RgbPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // Nothing checks the range: x and y must lie inside the picture. At width 1000, At(2, 1) points
  // at byte 3006.
  const uint8_t* At(int x, int y) const {
    return rgb.data() +
           (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  }
};

inline RgbPixels ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbPixels out;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return out;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  // By now out has its size set, so a fresh value keeps a failed read empty.
  if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) return {};
  return out;
}

}  // namespace tolma::test
