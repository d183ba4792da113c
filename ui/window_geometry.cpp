#include "ui/window_geometry.h"

namespace tolma::ui {

InitialWindowRect InitialWindowRectFor(int cx, int cy) {
  InitialWindowRect w;
  if (cx <= 1024) {
    w.rect =
        Rect{8, 3, static_cast<int16_t>((cx - 8) / 4 * 4), static_cast<int16_t>((cy - 4) / 4 * 4)};
    return w;
  }
  const int bottom = cy > 1000 ? 1060 : (cy - 6) / 4 * 4;
  w.rect = Rect{12, 60, 1012, static_cast<int16_t>(bottom)};
  w.isClientRect = true;
  return w;
}

}  // namespace tolma::ui
