#pragma once

#include <string>
#include <vector>

namespace tolma::cli {

// tolma-cli standby: unattended reception without a window; returns the exit code.
int RunStandBy(const std::vector<std::string>& args);

}  // namespace tolma::cli
