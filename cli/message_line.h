#pragma once

#include <string>

namespace tolma::cli {

// A message box of the program as one line of a terminal: its lines joined.
std::string MessageLine(std::string text);

}  // namespace tolma::cli
