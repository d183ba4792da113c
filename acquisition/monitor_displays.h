#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// The monitoring runs' drawings, straight into the top left of the client
// area over the picture; the stop sequence repaints the window afterwards.
// Both read program.hfData, the block just converted.

// The waveform of the block, 256 pixels high and up to 1024 wide (clientWidth).
void ShowLevelTest(Program& program);

// A histogram of the demodulated frequency, 350 by 230 pixels: black under
// the mark at x 100, white under the one at x 250. Runs the decoder's DC
// blocker and FM front end on the block, so their state carries over.
void ShowFmTuning(Program& program);

}  // namespace tolma::acquisition
