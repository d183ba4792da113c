#pragma once

namespace tolma::enhanced::fax {

// The lines a minute a fax may be sent at, and the rates stations use; a
// measured rate this close to one of those is that rate.
inline constexpr double kLowestLpm = 60;
inline constexpr double kHighestLpm = 360;
inline constexpr double kStandardLpm[] = {60, 90, 100, 120, 180, 240};
inline constexpr double kStandardTolerance = 0.015;

}  // namespace tolma::enhanced::fax
