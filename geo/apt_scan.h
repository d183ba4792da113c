#pragma once

#include <optional>

#include "geo/satellite_track.h"

namespace tolma::geo {

// The image words of one APT channel and the scan they come from: the AVHRR
// sweeps +-55.4 degrees about nadir, and APT resamples the sweep so that its
// 909 words fall at equal steps of ground distance, not of scan angle.
inline constexpr int kAptImageWords = 909;
inline constexpr double kAptScanEdgeDegrees = 55.4;

// The scan's directions at one instant (unit vectors, Earth-fixed): the
// scan plane holds nadir and across; along is its normal, the way the
// spacecraft flies. Across points to the satellite's right unless yawed.
struct ScanFrame {
  Vector3 position{};
  Vector3 nadir{}, along{}, across{};
  double earthRadius = 0;  // below the satellite, km
  double height = 0;       // km
};

// The scan line turned by yaw (degrees, clockwise as seen from above).
ScanFrame ScanFrameOf(const SatelliteFix& fix, double yawDegrees);

// The scan angle in degrees at a place across the image (0 at the start of
// word 0, 909 at the end of the last word). Negative angles look to the
// satellite's right: a southbound pass sends the west first.
double ScanAngleAt(const ScanFrame& frame, double word);
// The place across the image of a scan angle: the inverse of ScanAngleAt.
double WordAtScanAngle(const ScanFrame& frame, double scanAngleDegrees);

// The ground point the scan sees at an angle; none past the horizon.
std::optional<Geodetic> GroundSeenAt(const ScanFrame& frame, double scanAngleDegrees);

}  // namespace tolma::geo
