#pragma once

#include <functional>
#include <memory>

#include "base/rect.h"
#include "platform/events.h"
#include "platform/window.h"

namespace tolma::platform::qt {

// Where the main window opens: its outer rectangle (frame included), or the
// rectangle of its client area in screen coordinates.
struct WindowPlacement {
  Rect rect;
  bool isClientRect = false;
};

using HandlerFactory = std::function<std::unique_ptr<WindowEvents>(Window& window)>;
using PlacementRule = std::function<WindowPlacement(int screenWidth, int screenHeight)>;

// The whole desktop program: creates the main window where the rule places
// it on the primary screen, lets the handler create its state (a refusal ends
// the program with 255), shows the window and dispatches events until it is
// closed. Returns the exit code.
int RunDesktopProgram(int argc, char** argv, const HandlerFactory& makeHandler,
                      const PlacementRule& place);

}  // namespace tolma::platform::qt
