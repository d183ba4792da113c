#pragma once

#include <cstdint>

namespace tolma {

// A client-area rectangle in window pixels, as the view and the repaints use it.
struct Rect {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

}  // namespace tolma
