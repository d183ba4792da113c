#pragma once

#include <functional>
#include <memory>

#include "base/rect.h"
#include "platform/events.h"
#include "platform/window.h"

namespace tolma::platform::qt {

// The primary screen: its whole size, and the area that windows may take
// (without panels and docks), in screen coordinates.
struct ScreenAreas {
  int width = 0;
  int height = 0;
  Rect available;
};

using HandlerFactory = std::function<std::unique_ptr<WindowEvents>(Window& window)>;
// The main window's outer rectangle (frame included) on that screen, given how
// far its frame reaches beyond the client area.
using PlacementRule = std::function<Rect(const ScreenAreas& screen, const Margins& frame)>;

// The whole desktop program: creates the main window where the rule places
// it on the primary screen, lets the handler create its state (a refusal ends
// the program with 255, a window closed while creating it with 1), shows the
// window and dispatches events until it is closed. Returns the exit code; 1,
// told on stderr, when there is no display to open the window on.
int RunDesktopProgram(int argc, char** argv, const HandlerFactory& makeHandler,
                      const PlacementRule& place);

}  // namespace tolma::platform::qt
