#pragma once

#include "enhanced/fax/level_sums.h"

namespace tolma::enhanced::fax {

// How much of [from, to) shows the levels alternating between black and
// white every halfPeriod positions, as the start and stop tones do: the
// share of short stretches whose alternation reaches `level` (0.5 is a clean
// tone's full swing from black to white). A tone fills a whole line; the
// hatching of a chart or a line of text only a part of it. Stretches are
// read apart, their phases not compared, so a clock error of the recording
// does not smear the tone. The history must hold the span.
double AlternationShare(const FaxLevels& history, double from, double to, double halfPeriod,
                        double level);

}  // namespace tolma::enhanced::fax
