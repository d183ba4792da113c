#pragma once

#include <string>
#include <vector>

namespace tolma::cli {

// tolma-cli station: a weather fax station that runs by a broadcast schedule.
int RunStation(const std::vector<std::string>& args);

}  // namespace tolma::cli
