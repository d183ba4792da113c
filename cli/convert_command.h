#pragma once

#include <string>
#include <vector>

#include "conversion/convert_recording.h"

namespace tolma::cli {

// tolma-cli convert IN OUT.wav [--bits 8|16] [--channel N]: returns the exit
// code.
int RunConvert(const std::vector<std::string>& args);

// The exit code of a failed conversion: 2 for a channel the input lacks, 3
// for an input that cannot be read, 4 for an output that cannot be written.
int ConversionExitCode(conversion::ConversionFailure failure);

// The warning line for samples clipped at full scale; empty when none were.
std::string ClippingWarning(const conversion::ConversionResult& r);

}  // namespace tolma::cli
