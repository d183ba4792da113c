#pragma once

#include <filesystem>
#include <string>

namespace tolma::ui {

// Info > Help: how to use the program in short, and where its manual page
// is: the build folder's copy beside `program` before installing, else man tolma.
std::string HelpText(const std::filesystem::path& program);

// Info > Info: the program, its version and both signals it decodes.
std::string InfoText();

}  // namespace tolma::ui
