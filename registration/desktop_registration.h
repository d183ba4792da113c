#pragma once

#include <cstdint>

#include "platform/window.h"

namespace tolma::registration {

// Adds the program to the desktop's menu under "Wetter" and reports the
// outcome itself. Returns 0 once that was attempted, non-zero when it could
// not be (no home folder, no path of the program); the caller then says so.
int16_t RegisterWithProgramManager(platform::Window& window);

}  // namespace tolma::registration
