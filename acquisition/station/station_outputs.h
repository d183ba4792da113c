#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// The set-up step of an automatically started stand-by picture: names its
// output files from the time stamp and opens the WAV file when asked. A WAV
// file that cannot be created is kept in recordingError, for the picture's
// end to tell: the picture runs without its recording.
void OpenStandByOutputs(Program& program);

}  // namespace tolma::acquisition
