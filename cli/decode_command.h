#pragma once

#include <string>
#include <vector>

namespace tolma::cli {

// tolma-cli decode: returns the exit code.
int RunDecode(const std::vector<std::string>& args);

}  // namespace tolma::cli
