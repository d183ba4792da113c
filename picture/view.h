#pragma once

#include <cstdint>

#include "base/rect.h"
#include "picture/picture_store.h"

namespace tolma::picture {

// Which part of the picture the window shows, and how large. The decoder moves
// it while a run writes rows; UpdateView keeps it consistent.
struct ViewState {
  int16_t clientWidth = 1000;
  int16_t clientHeight = 700;
  float zoomX = 1.0f;
  float zoomY = 1.0f;
  int16_t destWidth = 1000;
  int16_t destHeight = 700;
  int16_t destTop = 0;
  int16_t srcX = 0;
  int16_t srcY = 0;
  int16_t centreX = 500;
  int16_t centreY = 350;
  int16_t bottomAlignLines = 0;
  int16_t anchorMouseX = 0;
  int16_t anchorMouseY = 0;
  int16_t anchorCentreX = 500;
  int16_t anchorCentreY = 350;
  int16_t cursorState = 0;  // 0 arrow, 1 wait, 2 probe, 3 cut
  int16_t probeMode = 0;    // the probe tool is on
  Rect updateRect{0, 0, 1000, 0};
};

void UpdateView(ViewState& v, const PictureStore& picture, int16_t zoomMode);

}  // namespace tolma::picture
