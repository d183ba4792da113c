#pragma once

#include <string>

#include "platform/memory_file.h"

namespace tolma::cli {

// The input name that stands for standard input.
inline constexpr const char* kStandardInput = "-";

// How messages and titles name an input.
std::string InputName(const std::string& input);

// Reads all of standard input into `file`, whose path the file run and the
// converter then open, seek and size as any recording; an error line for
// the user, or empty.
std::string ReadStandardInput(platform::MemoryFile& file);

}  // namespace tolma::cli
