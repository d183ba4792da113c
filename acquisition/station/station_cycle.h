#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// The parts of a buffer-full event that drive unattended reception.

// A picture started automatically: decode the block, or end the full picture.
void AutomaticPictureStep(Program& program);

// While waiting: the start detector of the run on the block just converted.
// False when the automatic start failed and the event must end at once.
bool StartDetection(Program& program);

// A picture that ended: finish it, save it as asked, and wait again.
void PictureFinish(Program& program);

// The station ends (Stop, Abort, the end of its input): the pictures whose
// files failed get their last try.
void EndStation(Program& program);

}  // namespace tolma::acquisition
