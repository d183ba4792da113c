#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// The commands that steer a run while it is active.
void ManualSync(Program& program);
void Stop(Program& program);
void Abort(Program& program);
// Stops the sound card if it is open and shows "STOP".
void AbortCapture(Program& program);

}  // namespace tolma::acquisition
