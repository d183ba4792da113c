#pragma once

#include "platform/window.h"

namespace tolma::engine {

// The two Manual Sync menu items, usable only while a picture is made.
void EnableManualSync(platform::Window& window, bool enabled);

}  // namespace tolma::engine
