#include "cli/standard_input.h"

#include <unistd.h>

#include <cstring>

namespace tolma::cli {

std::string InputName(const std::string& input) {
  return input == kStandardInput ? "standard input" : input;
}

std::string ReadStandardInput(platform::MemoryFile& file) {
  // Else the run would wait, silent, for a recording typed in.
  if (::isatty(STDIN_FILENO) != 0) return "standard input is a terminal: pipe a recording into it";
  if (const int error = file.CreateFrom(STDIN_FILENO); error != 0)
    return std::string("cannot read standard input: ") + std::strerror(error);
  return {};
}

}  // namespace tolma::cli
