#pragma once

#include <filesystem>
#include <system_error>

namespace tolma::platform {

// The absolute path of the running program's executable; empty with the
// reason in `error` when the system does not tell it.
std::filesystem::path ProgramPath(std::error_code& error);
std::filesystem::path ProgramPath();

}  // namespace tolma::platform
