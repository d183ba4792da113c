#include "enhanced/fax/alternation.h"

#include <cmath>

namespace tolma::enhanced::fax {
namespace {

// Half periods a stretch (about a tenth of a second for the stop tone): long
// enough to pass over noise and to answer only within some ten hertz of the
// rate, short enough that a tone off by a part in a thousand keeps its phase.
constexpr int kStretchHalves = 96;

// The mean of alternately signed half periods from `start`.
double Alternation(const FaxLevels& h, double start, double halfPeriod) {
  double sum = 0;
  for (int k = 0; k < kStretchHalves; ++k) {
    const double a = start + k * halfPeriod;
    const double mean = MeanLevel(h, a, a + halfPeriod);
    sum += (k % 2 == 0) ? mean : -mean;
  }
  return sum / kStretchHalves;
}

}  // namespace

double AlternationShare(const FaxLevels& history, double from, double to, double halfPeriod,
                        double level) {
  const double stretch = kStretchHalves * halfPeriod;
  int stretches = 0;
  int alternating = 0;
  // In phase and half a half-period on: whatever the tone's phase, the
  // magnitude of the two stays within a factor of 1.5 or so.
  for (double a = from; a + stretch + halfPeriod / 2 <= to; a += stretch) {
    const double i = Alternation(history, a, halfPeriod);
    const double q = Alternation(history, a + halfPeriod / 2, halfPeriod);
    if (i * i + q * q >= level * level) ++alternating;
    ++stretches;
  }
  return stretches > 0 ? static_cast<double>(alternating) / stretches : 0;
}

}  // namespace tolma::enhanced::fax
