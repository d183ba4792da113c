#pragma once

#include <cstdint>
#include <vector>

namespace tolma::picture {

// A picture of 8-bit red, green and blue, rows top first.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width x height x 3
};

}  // namespace tolma::picture
