#pragma once

#include <cstdio>
#include <string>

#include "cli/decode_options.h"
#include "cli/decode_result.h"
#include "cli/parameter_changes.h"

namespace tolma::cli {

// Decodes one input into bmpPath (and the PNG and trace the options name),
// printing on out and err as a single decode does (progress only with
// showProgress). Standard input is the input "-".
DecodeResult DecodeOne(const DecodeOptions& options, const Parameters& parameters,
                       const std::string& input, const std::string& bmpPath, std::FILE* out,
                       std::FILE* err, bool showProgress);

}  // namespace tolma::cli
