#pragma once

#include <string>

namespace tolma::cli {

// Prints a usage error of one command as one line and where the help is,
// on stderr; returns the usage exit code. command is e.g. "decode".
int UsageError(const std::string& command, const std::string& message);

}  // namespace tolma::cli
