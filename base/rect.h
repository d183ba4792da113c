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

// How far a window's frame (title bar, menu bar, borders) reaches beyond its
// client area on each side, in pixels.
struct Margins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

}  // namespace tolma
