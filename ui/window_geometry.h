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

// The outer rectangle of the window placed as `placement` says, with `frame`
// around a client rectangle; moved and then shrunk into `available` (the
// screen without panels and docks) where it would reach beyond it.
Rect FittedOuterRect(const InitialWindowRect& placement, const Margins& frame,
                     const Rect& available);

}  // namespace tolma::ui
