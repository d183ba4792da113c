#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "config/configuration_file.h"
#include "platform/window.h"

namespace tolma::ui {

// Reads tolma.dat from the current folder, sets the title from it and marks a
// first start as done. Without the file it offers to copy `example` (when
// there is one) into the folder. Nothing when the program must close (a
// message has been shown and the window asked to close).
std::optional<config::Configuration> ReadConfiguration(platform::Window& window,
                                                       const std::string& path = "tolma.dat",
                                                       const std::filesystem::path& example = {});

// The first start's question, once the window is up: add the program to the
// desktop's menu?
void AskForRegistration(platform::Window& window);

}  // namespace tolma::ui
