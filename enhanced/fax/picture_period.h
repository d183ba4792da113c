#pragma once

#include <optional>

#include "enhanced/fax/level_sums.h"

namespace tolma::enhanced::fax {

// The line period of a picture sent without phasing, from how its lines
// repeat one another. The levels are taken as means over short bins and
// sharpened, so only a picture's edges and thin lines count, then each lag
// from 60 to 360 lines a minute is correlated over the span. Band noise, a
// carrier and an AM subcarrier give no such repetition; a tone gives it at
// every lag alike and is no picture either. Where a lag and a fraction of
// it repeat about as well, the fraction is the period.
struct PicturePeriod {
  double lpm = 0;  // a standard rate when it is near one
  bool standard = false;
  double period = 0;  // positions a line, as measured
  double correlation = 0;
};

// A period of `positions` at `levelRate` levels a second as a rate, a
// standard one when it is near one.
PicturePeriod PeriodOf(double positions, double levelRate);

std::optional<PicturePeriod> FindPicturePeriod(const FaxLevels& history, double from, double to,
                                               double levelRate);

}  // namespace tolma::enhanced::fax
