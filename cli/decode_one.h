#pragma once

#include <cstdio>
#include <string>

#include "cli/decode_options.h"
#include "cli/decode_result.h"
#include "cli/parameter_changes.h"

namespace tolma::cli {

// Where one decode prints: results on out, progress and errors on err.
struct DecodeStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool showProgress = false;
};

// Decodes one input into bmpPath (and the PNG and trace the options name),
// printing as a single decode does (progress only with showProgress). The
// outputs are refused before anything is decoded when two of them are one
// file, one of them is an input or one cannot be written. Standard input is
// the input "-".
DecodeResult DecodeOne(const DecodeOptions& options, const Parameters& parameters,
                       const std::string& input, const std::string& bmpPath,
                       const DecodeStreams& streams);

}  // namespace tolma::cli
