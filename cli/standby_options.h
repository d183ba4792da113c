#pragma once

#include <optional>
#include <string>
#include <vector>

#include "acquisition/station/station_record.h"
#include "cli/decode_options.h"

namespace tolma::cli {

struct StandByOptions {
  std::optional<std::string> device;
  std::optional<std::string> input;
  bool realtime = false;
  bool raw = false;
  std::optional<bool> startTone;
  bool saveBitmap = false;
  bool saveWave = false;
  bool enhanced = false;
  // Fax of any mode with the enhanced receiver; any rate and format of --input.
  bool automatic = false;
  bool json = false;  // each station line on standard output too
  acquisition::StationRules rules;
  std::vector<ParameterChange> changes;
};

// Parses the words after "standby"; an error text for a usage error.
std::optional<std::string> ParseStandByOptions(const std::vector<std::string>& args,
                                               StandByOptions& options);

// The words that standby and station share (the device or input, what to
// save, the rules, the parameters, the decoder): false when args[i] is none
// of them. With one, i moves past its value and `error` tells a bad value.
bool ParseSharedStandByOption(const std::vector<std::string>& args, size_t& i,
                              StandByOptions& options, std::optional<std::string>& error);

extern const char* const kStandByUsage;

}  // namespace tolma::cli
