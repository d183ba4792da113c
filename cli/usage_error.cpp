/*
 * Gives commands one form for errors, on stderr, and help, on stdout; the exit code is returned,
 * not acted on.
 */
#include "cli/usage_error.h"

#include <cstdio>

#include "cli/exit_codes.h"

namespace tolma::cli {

int UsageError(const std::string& command, const std::string& message) {
  // An empty command means the program itself, so the hint becomes "see tolma-cli --help".
  const std::string prefix = command.empty() ? "tolma-cli" : "tolma-cli " + command;
  std::fprintf(stderr, "%s: %s\nsee %s --help\n", prefix.c_str(), message.c_str(), prefix.c_str());
  return kExitUsage;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  // Help must be the sole word.
  return args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
}

int PrintHelp(const char* usage) {
  std::fputs(usage, stdout);
  std::fputs(kExitCodesHelp, stdout);
  return kExitOk;
}

}  // namespace tolma::cli
