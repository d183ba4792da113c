#pragma once

#include <string>
#include <vector>

namespace tolma::cli {

// Prints a usage error of one command as one line and where the help is,
// on stderr; returns the usage exit code. command is e.g. "decode".
int UsageError(const std::string& command, const std::string& message);

// The words of a command that ask for its help.
bool AsksForHelp(const std::vector<std::string>& args);

// Prints a command's help, its usage and then the exit-code table, on
// stdout; returns the exit code of success.
int PrintHelp(const char* usage);

}  // namespace tolma::cli
