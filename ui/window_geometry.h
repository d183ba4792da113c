#pragma once

#include "base/rect.h"

namespace tolma::ui {

// Where the main window opens. On screens up to 1024 pixels wide the outer
// rectangle is given; on larger ones the client area is 1000 pixels wide.
struct InitialWindowRect {
  Rect rect;
  bool isClientRect = false;
};

InitialWindowRect InitialWindowRectFor(int screenWidth, int screenHeight);

}  // namespace tolma::ui
