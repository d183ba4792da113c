#pragma once

#include <cstdint>
#include <optional>

#include "enhanced/apt/line_record.h"

namespace tolma::enhanced::apt {

// The line start and period at one line, from the lines measured around it.
struct LineFit {
  double start = 0;   // as LineMeasurement::start
  double period = 0;  // samples a line
  double white = 0;   // the syncs' levels, averaged the same way
  double black = 0;
};

// A straight line through the good starts of lines first..last (all in the
// record), weighted towards `line` (tricube over `radius` lines), fitted
// twice: the second time without starts more than a few samples off the
// first. Both sides of `line` give a centred estimate, one side extrapolates.
// Empty when fewer than two good lines take part.
std::optional<LineFit> FitLines(const LineRecord& record, int64_t line, int64_t first, int64_t last,
                                int radius);

}  // namespace tolma::enhanced::apt
