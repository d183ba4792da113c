#pragma once

#include <string>

#include "cli/decode_options.h"
#include "cli/parameter_changes.h"

namespace tolma::cli {

// --auto: fax, sized for the widest line the run may take (the run itself
// takes the width of the recording's IOC), unless the width was set by name.
Parameters AutomaticFax(const DecodeOptions& options, const Parameters& given);

// --auto decodes from phasing: whether the recording holds any. One without
// is told with kNoFaxPhasing before any decoding.
bool HoldsFax(const std::string& path, const Parameters& parameters);

inline constexpr const char* kNoFaxPhasing =
    "no picture line was decoded (no fax phasing found); nothing written";

}  // namespace tolma::cli
