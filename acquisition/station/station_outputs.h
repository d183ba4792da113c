#pragma once

#include <cstdint>

#include "acquisition/program.h"

namespace tolma::acquisition {

// The set-up step of an automatically started stand-by picture: names its
// output files from the time stamp and opens the WAV file when asked.
// Returns 0, or -1 when the WAV file cannot be created.
int16_t OpenStandByOutputs(Program& program);

}  // namespace tolma::acquisition
