#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/decode_options.h"
#include "cli/parameter_changes.h"

namespace tolma::cli {

// The configuration file looked for in the current folder when no --config is given.
inline constexpr const char* kCurrentFolderConfiguration = "tolma.dat";

// Where the configuration of a run came from.
struct ConfigurationSource {
  std::optional<std::string> file;    // the first file read; none: the built-in defaults
  bool foundInCurrentFolder = false;  // file is tolma.dat, read without a --config
};

// The one rule for the configuration of a run: the files --config names;
// without any, tolma.dat in the current folder when there is one; else the
// built-in defaults. Then --preset and --set apply in the order given. The
// built-in presets are all empty, so a --preset with no file read before it
// is refused. The error is one line for the user.
std::optional<std::string> LoadConfiguration(const std::vector<ParameterChange>& changes,
                                             Parameters& out, ConfigurationSource& source);

}  // namespace tolma::cli
