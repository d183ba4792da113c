#pragma once

#include <QCursor>

#include "platform/window.h"

namespace tolma::platform::qt {

// The program's cursors: the system arrow and hourglass, and its own probe
// crosshair and cut line, both 32 x 32 with the hot spot at (16, 15).
QCursor CursorFor(Cursor cursor);

}  // namespace tolma::platform::qt
