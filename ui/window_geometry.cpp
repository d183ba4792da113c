/*
 * Picks the main window's opening rectangle from the screen size, then turns it into an outer
 * rectangle that fits the available area. The isClientRect flag links the two steps: it decides
 * whether the frame is still to be added.
 */
#include "ui/window_geometry.h"

#include <algorithm>

namespace tolma::ui {
namespace {

// One side of the rectangle: its start and length kept inside [low, high).
void FitSpan(int& start, int& length, int low, int high) {
  // Length first: clamp needs low <= high - length. Start 1000 and length 500 in [0, 1280) give
  // start 780, length unchanged.
  length = std::min(length, high - low);
  start = std::clamp(start, low, high - length);
}

}  // namespace

InitialWindowRect InitialWindowRectFor(int cx, int cy) {
  InitialWindowRect w;
  if (cx <= 1024) {
    w.rect =
        Rect{8, 3, static_cast<int16_t>((cx - 8) / 4 * 4), static_cast<int16_t>((cy - 4) / 4 * 4)};
    return w;
  }
  // Integer division rounds down to a multiple of 4: cy 1000 gives 992.
  const int bottom = cy > 1000 ? 1060 : (cy - 6) / 4 * 4;
  w.rect = Rect{12, 60, 1012, static_cast<int16_t>(bottom)};
  w.isClientRect = true;
  return w;
}

Rect FittedOuterRect(const InitialWindowRect& placement, const Margins& frame,
                     const Rect& available) {
  const Rect& r = placement.rect;
  int left = r.left;
  int top = r.top;
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  if (placement.isClientRect) {
    left -= frame.left;
    top -= frame.top;
    // Both margins count, as the left edge has already moved out by one of them.
    width += frame.left + frame.right;
    height += frame.top + frame.bottom;
  }
  FitSpan(left, width, available.left, available.right);
  FitSpan(top, height, available.top, available.bottom);
  return Rect{static_cast<int16_t>(left), static_cast<int16_t>(top),
              static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)};
}

}  // namespace tolma::ui
