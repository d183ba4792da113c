#pragma once

#include <cstdint>

#include "acquisition/program.h"

namespace tolma::acquisition {

// Opens the wave input for the run: two buffers of 8192 samples queued, the
// device started. Returns 0, or -1 for device errors (a message has been
// shown; runMode is then 0).
int16_t OpenCapture(Program& program);

// The buffer-full event: recycles the buffer, then does the work of the run
// mode, and runs the stop sequence once the run is no longer active.
void OnBufferFull(Program& program, platform::WaveBuffer& buffer);

// Stops and closes the device if it is open, without saving anything.
void CloseCaptureNow(Program& program);

}  // namespace tolma::acquisition
