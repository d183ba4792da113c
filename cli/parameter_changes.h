#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/decode_options.h"
#include "config/parameter_set.h"

namespace tolma::cli {

// What --config, --preset and --set build up before a program is made.
struct Parameters {
  config::ParameterSet parameters;
  config::StartupSettings settings;
  config::PresetTable presets{};
  config::PresetSelection selection;
  // --config or --set named the picture block's size.
  bool bitmapKBytesGiven = false;
};

// Whether a --set among the changes names this parameter.
bool SetsByName(const std::vector<ParameterChange>& changes, const std::string& name);

// Applies the changes in order; an error text names the one that failed.
std::optional<std::string> ApplyParameterChanges(const std::vector<ParameterChange>& changes,
                                                 Parameters& out);

}  // namespace tolma::cli
