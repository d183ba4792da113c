#pragma once

#include "enhanced/fax/level_history.h"

namespace tolma::enhanced::fax {

// How strongly the levels in [from, to) alternate between black and white
// every halfPeriod positions, as the start and stop tones do: about half the
// swing for a clean tone (0.5 from black to white), near 0 for picture and
// noise. Read in short stretches whose phases are not compared, so a clock
// error of the recording does not smear it. The history must hold the span.
double AlternationScore(const LevelHistory& history, double from, double to, double halfPeriod);

}  // namespace tolma::enhanced::fax
