#pragma once

#include <cstdint>

namespace tolma::config {

// What the start-up settings accept, wherever they come from.

// Flags are 0 or -1: any non-zero value sets them.
int16_t NormalisedFlag(int16_t value);

// The sampling-rate correction is trusted only within [0.9, 1.2], compared in
// double precision: the floats nearest 0.9 and 1.2 lie just outside and so
// fail, like NaN and infinities. Anything else gives 1.0.
float AcceptedFsCorrection(float value);

// The view can follow every 1, 2, 4, 8 or 16 lines only: masks 0, 1, 3, 7 and
// 15; any other mask turns following off (0).
int16_t AcceptedScrollMask(int32_t mask);
// The file gives the period N instead of the mask.
int16_t ScrollMaskFromPeriod(int16_t period);

}  // namespace tolma::config
