/*
 * Reduces start-up values to the few the program accepts, replacing unusable ones with a neutral
 * default.
 */
#include "config/startup_rules.h"

namespace tolma::config {

int16_t NormalisedFlag(int16_t value) {
  return value != 0 ? -1 : 0;
}

float AcceptedFsCorrection(float value) {
  const double v = value;
  return v >= 0.9 && v <= 1.2 ? value : 1.0f;
}

int16_t AcceptedScrollMask(int32_t mask) {
  if (mask == 1 || mask == 3 || mask == 7 || mask == 15) return static_cast<int16_t>(mask);
  return 0;
}

int16_t ScrollMaskFromPeriod(int16_t period) {
  // A period of 8 gives mask 7; a period of 6 gives 5, which is refused and becomes 0.
  return AcceptedScrollMask(int32_t{period} - 1);
}

}  // namespace tolma::config
