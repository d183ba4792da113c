#pragma once

#include <string>

#include "conversion/convert_recording.h"

namespace tolma::conversion {

// Converts into a temporary file beside outputPath and renames it to that
// name only when complete, so a failed conversion never leaves half a file
// (and the output may even replace its own input).
ConversionResult ConvertToFile(const std::string& inputPath, const std::string& outputPath,
                               const ConversionOptions& options);

}  // namespace tolma::conversion
