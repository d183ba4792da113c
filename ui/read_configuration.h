#pragma once

#include <optional>
#include <string>

#include "config/configuration_file.h"
#include "platform/window.h"

namespace tolma::ui {

// Reads tolma.dat from the current folder, sets the title from it and runs the
// first-start actions. Nothing when the program must close (a message has
// been shown and the window asked to close).
std::optional<config::Configuration> ReadConfiguration(platform::Window& window,
                                                       const std::string& path = "tolma.dat");

}  // namespace tolma::ui
