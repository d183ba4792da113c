#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/map_options.h"

namespace tolma::cli {

// One change of the parameters, applied in command-line order: later ones win.
struct ParameterChange {
  enum class Kind { Config, Preset, Set } kind;
  std::string text;  // file, preset number or name, or name=value
};

struct DecodeOptions {
  std::vector<std::string> inputs;
  std::optional<std::string> outDir;  // where the default names go
  int jobs = 1;                       // decoding threads of a batch; 0 = one per core
  std::optional<std::string> bmpOutput;
  std::optional<std::string> pngOutput;
  std::optional<std::string> traceOutput;
  std::vector<ParameterChange> changes;
  bool values = false;
  bool titles = false;
  bool quiet = false;
  bool resample = false;  // convert any recording to 11025 Hz mono first, in memory
  bool enhanced = false;  // decode with the enhanced receivers
  // Fax with the mode found from the transmission; implies enhanced and resample.
  bool automatic = false;
  bool normalise = false;
  std::optional<std::string> falseColourOutput;
  bool json = false;  // one JSON line per input on stdout
  MapOptions map;
};

// Parses the words after "decode"; an error text for a usage error, also for
// an output that names one file (-o, --png, --trace, --false-colour) given
// with several inputs and for an option of the enhanced path without it.
std::optional<std::string> ParseDecodeOptions(const std::vector<std::string>& args,
                                              DecodeOptions& options);

// Options that need an APT recording; an error text when the parameters
// are set for fax.
std::optional<std::string> CheckAptOnlyOptions(const DecodeOptions& options, bool fax);

extern const char* const kDecodeUsage;

}  // namespace tolma::cli
