#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/station/station_record.h"
#include "cli/decode_options.h"

namespace tolma::cli {

struct StationOptions {
  std::string schedule;
  std::string station;
  std::optional<double> frequencyKhz;
  std::optional<std::string> rig;  // MODEL[:PORT]
  std::optional<std::string> device;
  std::optional<std::string> input;
  std::optional<std::time_t> clock;  // UTC of --input's first sample
  std::string outDir;
  bool saveBitmap = false;
  bool saveWave = false;
  bool enhanced = false;
  bool json = false;
  acquisition::StationRules rules;
  std::vector<ParameterChange> changes;
};

// Parses the words after "station"; an error text for a usage error.
std::optional<std::string> ParseStationOptions(const std::vector<std::string>& args,
                                               StationOptions& options);

// "2027-01-04T05:50:00Z", "2027-01-04T05:50Z", "2027-01-04 05:50:00": a UTC
// time. None when the text is not one.
std::optional<std::time_t> ParseUtcTime(const std::string& text);

extern const char* const kStationUsage;

}  // namespace tolma::cli
