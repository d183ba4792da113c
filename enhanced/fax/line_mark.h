#pragma once

#include "enhanced/fax/level_sums.h"

namespace tolma::enhanced::fax {

// The mark that opens every fax line, phasing lines included: a pulse of the
// sync colour for a twentieth of the line, then the other colour for a
// fortieth. With polarity +1 ("bk-wh") the pulse is black and a phasing line
// is white after it; with -1 the colours swap. Lengths in history positions.
struct MarkShape {
  double pulse = 0;
  double gap = 0;
  double line = 0;
  double polarity = 1;  // +1 or -1
};

MarkShape MarkShapeFor(double linePositions, double polarity);

// What the levels show of a mark that starts at `position`.
struct MarkReading {
  double position = 0;
  // Contrast of gap against pulse in the sync sense: about 1 for a clean
  // mark, about 0 where there is none.
  double score = 0;
  // Levels in the middle of the pulse and of the gap, free of the edges.
  double pulseLevel = 0;
  double gapLevel = 0;
  // Mean and variance of the levels of the line after the mark, weighted by
  // the discriminator power.
  double restLevel = 0;
  double restVariance = 0;
  // Variance of the levels there: the noise the picture carries.
  double noise = 0;
  double power = 0;  // mean discriminator power over the line
  // A phasing line: a clean mark and the rest of the line the gap's colour.
  bool phasing = false;
};

// The best mark starting at a whole position in [from, to], refined between
// positions. The history must hold [from, to + shape.line).
MarkReading FindMark(const FaxLevels& history, const MarkShape& shape, int64_t from, int64_t to);

// Positions the history must hold beyond a mark's start to read it.
inline double MarkReach(const MarkShape& shape) {
  return shape.line + 1;
}

}  // namespace tolma::enhanced::fax
