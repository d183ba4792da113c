#pragma once

#include <optional>

#include "geo/earth_frame.h"
#include "geo/sgp4.h"

namespace tolma::geo {

// Where a satellite is at one instant, in the Earth-fixed frame.
struct SatelliteFix {
  Vector3 position{};  // km
  // The orbital velocity's direction turned into the Earth-fixed frame but
  // not taken relative to the ground: the spacecraft keeps its attitude to
  // its orbit, so its scan runs across this, not across the ground track.
  Vector3 orbitalVelocity{};
  Geodetic subPoint;  // the point below it on the ellipsoid, with its height
};

// None when the orbit has left what the elements can describe by then.
std::optional<SatelliteFix> SatelliteAt(const Sgp4Model& model, double unixSeconds);

// The heading of the ground track (degrees clockwise from north) at an instant.
std::optional<double> GroundTrackHeading(const Sgp4Model& model, double unixSeconds);

}  // namespace tolma::geo
