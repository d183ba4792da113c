#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/parameter_set.h"

namespace tolma::config {

// Sets one decoding parameter or start-up setting by its name, as
// `tolma-cli decode --set name=value` does. Integers are an optional sign and
// digits within 16 bits; reals are whatever strtof reads, 1e30, inf and nan
// included. Start-up settings pass the configuration file's acceptance: flags
// become -1 when non-zero, an fsCorrection outside [0.9, 1.2] becomes 1.0, and
// scrollMask takes the mask itself (0, 1, 3, 7 or 15; anything else is 0).
// Returns the error text, or nullopt when the value was set.
std::optional<std::string> SetNamedValue(std::string_view name, std::string_view value,
                                         ParameterSet& parameters, StartupSettings& settings);

// Every name SetNamedValue knows, decoding parameters first.
std::vector<std::string_view> ParameterNames();

}  // namespace tolma::config
