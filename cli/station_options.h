#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/standby_options.h"

namespace tolma::cli {

struct StationOptions {
  std::string schedule;
  std::string station;
  std::optional<double> frequencyKhz;
  std::optional<std::string> rig;    // MODEL[:PORT]
  std::optional<std::time_t> clock;  // UTC of --input's first sample
  std::string outDir;
  // --no-auto: every chart in the parameters' mode, not the automatic one.
  bool fixedMode = false;
  // The stand-by under it: the device or input, what it saves, its rules
  // and parameters.
  StandByOptions standBy;
};

// Parses the words after "station"; an error text for a usage error.
std::optional<std::string> ParseStationOptions(const std::vector<std::string>& args,
                                               StationOptions& options);

// "2027-01-04T05:50:00Z", "2027-01-04T05:50Z", "2027-01-04 05:50:00": a UTC
// time. None when the text is not one.
std::optional<std::time_t> ParseUtcTime(const std::string& text);

extern const char* const kStationUsage;

}  // namespace tolma::cli
