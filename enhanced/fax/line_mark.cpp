#include "enhanced/fax/line_mark.h"

#include <algorithm>
#include <cmath>

namespace tolma::enhanced::fax {
namespace {

// A phasing line's rest may differ from its gap by noise and blur only.
constexpr double kPhasingRestTolerance = 0.15;
constexpr double kPhasingScore = 0.5;
// How far from the pulse's nominal end its edge is looked for, in gap
// lengths: beyond the whole-position fit's error, inside pulse and gap.
constexpr double kEdgeReach = 0.15;

double Score(const FaxLevels& h, const MarkShape& s, double p) {
  const double pulse = MeanLevel(h, p, p + s.pulse);
  const double gap = MeanLevel(h, p + s.pulse, p + s.pulse + s.gap);
  return s.polarity * (gap - pulse);
}

// The middle three fifths of a span, away from the blurred edges.
double Middle(double from, double length, double& to) {
  to = from + 0.8 * length;
  return from + 0.2 * length;
}

// Where the edge between pulse and gap lies: where the levels cross halfway
// from the pulse's level to the gap's, between the two levels either side.
// Only the mark's own colours enter, so the picture beside the mark cannot
// pull it, and a blur symmetric about the edge leaves it where it was.
double EdgeAfterPulse(const FaxLevels& h, const MarkShape& s, double p, double pulseLevel,
                      double gapLevel) {
  const double contrast = gapLevel - pulseLevel;
  if (s.polarity * contrast <= 0) return p;
  const double half = 0.5 * (pulseLevel + gapLevel);
  const auto shareAt = [&](int64_t i) {
    const double at = static_cast<double>(i);
    return (MeanLevel(h, at, at + 1) - half) / contrast;
  };
  // Level i stands for position i + 0.5.
  const auto reach = static_cast<int64_t>(kEdgeReach * s.gap);
  const auto centre = static_cast<int64_t>(std::floor(p + s.pulse - 0.5));
  double best = p;
  double nearest = kEdgeReach * s.gap;
  for (int64_t i = centre - reach; i < centre + reach; ++i) {
    const double a = shareAt(i);
    const double b = shareAt(i + 1);
    if (a > 0 || b <= 0) continue;
    const double edge = static_cast<double>(i) + 0.5 - a / (b - a);
    if (std::fabs(edge - (p + s.pulse)) < nearest) {
      nearest = std::fabs(edge - (p + s.pulse));
      best = edge - s.pulse;
    }
  }
  return best;
}

}  // namespace

MarkShape MarkShapeFor(double linePositions, double polarity) {
  return {linePositions / 20, linePositions / 40, linePositions, polarity < 0 ? -1.0 : 1.0};
}

MarkReading FindMark(const FaxLevels& h, const MarkShape& s, int64_t from, int64_t to) {
  int64_t best = from;
  double bestScore = Score(h, s, static_cast<double>(from));
  for (int64_t p = from + 1; p <= to; ++p) {
    const double score = Score(h, s, static_cast<double>(p));
    if (score > bestScore) {
      bestScore = score;
      best = p;
    }
  }
  MarkReading r;
  r.position = static_cast<double>(best);
  if (best > from && best < to) {
    // The vertex of the parabola through the peak and its neighbours.
    const double left = Score(h, s, static_cast<double>(best - 1));
    const double right = Score(h, s, static_cast<double>(best + 1));
    const double curvature = left - 2 * bestScore + right;
    if (curvature < 0) r.position += 0.5 * (left - right) / curvature;
  }
  double pulseEnd = 0, gapEnd = 0;
  const double pulseStart = Middle(r.position, s.pulse, pulseEnd);
  const double gapStart = Middle(r.position + s.pulse, s.gap, gapEnd);
  r.pulseLevel = MeanLevel(h, pulseStart, pulseEnd);
  r.gapLevel = MeanLevel(h, gapStart, gapEnd);
  if (best > from && best < to)
    r.position = EdgeAfterPulse(h, s, r.position, r.pulseLevel, r.gapLevel);
  const double p = r.position;
  r.score = Score(h, s, p);
  const double pulseVariance = MeanSquare(h, pulseStart, pulseEnd) - r.pulseLevel * r.pulseLevel;
  const double gapVariance = MeanSquare(h, gapStart, gapEnd) - r.gapLevel * r.gapLevel;
  r.noise = 0.5 * (pulseVariance + gapVariance);
  r.power = MeanPower(h, p, p + s.line);
  const double restStart = p + s.pulse + s.gap;
  const double restEnd = p + s.line;
  const Moments rest = PowerWeighted(h, restStart, restEnd);
  r.restLevel = rest.mean;
  r.restVariance = rest.variance;
  r.phasing =
      r.score > kPhasingScore && std::fabs(r.restLevel - r.gapLevel) < kPhasingRestTolerance;
  return r;
}

}  // namespace tolma::enhanced::fax
