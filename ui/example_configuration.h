#pragma once

#include <filesystem>

namespace tolma::ui {

// The example tolma.dat that comes with the program at `program` (its
// executable): installed in share/tolma beside the bin folder, or in the build
// folder's share/tolma. Empty when there is none.
std::filesystem::path ExampleConfigurationFor(const std::filesystem::path& program);

}  // namespace tolma::ui
