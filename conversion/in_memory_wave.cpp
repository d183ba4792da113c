/*
 * Runs the conversion straight into a memory file's descriptor, with no rename step; if that file
 * cannot be made, the result is an output failure and the input is not opened.
 */
#include "conversion/in_memory_wave.h"

#include <cstring>

namespace tolma::conversion {

ConversionResult InMemoryWave::Convert(const std::string& inputPath,
                                       const ConversionOptions& options) {
  if (const int error = file_.Create(); error != 0) {
    ConversionResult r;
    r.failure = ConversionFailure::Output;
    r.message = std::string("cannot make a memory file: ") + std::strerror(error);
    return r;
  }
  return ConvertRecording(inputPath, file_.Descriptor(), options);
}

}  // namespace tolma::conversion
