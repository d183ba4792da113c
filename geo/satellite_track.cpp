/*
 * Places a satellite over the turning Earth from its orbital model. SatelliteAt propagates to the
 * instant, turns position and velocity direction into the Earth-fixed frame and finds the point
 * below. GroundTrackHeading calls it twice, two seconds apart, and takes the great-circle bearing
 * from the first point to the second; if either call fails there is no heading.
 */
#include "geo/satellite_track.h"

#include <cmath>
#include <numbers>

namespace tolma::geo {

std::optional<SatelliteFix> SatelliteAt(const Sgp4Model& model, double unixSeconds) {
  // The propagator counts minutes from the elements' epoch, negative before it.
  const Propagation p =
      PropagateSgp4(model, (unixSeconds - model.elements.epochUnixSeconds) / 60.0);
  if (p.error != PropagationError::None) return std::nullopt;
  const StateVector fixed = TemeToEarthFixed({p.state.position, p.state.velocity}, unixSeconds);
  // The same rotation without the Earth's turning: velocity zero, then the vector alone.
  const StateVector direction = TemeToEarthFixed({p.state.velocity, {}}, unixSeconds);
  SatelliteFix fix;
  fix.position = fixed.position;
  fix.orbitalVelocity = direction.position;
  fix.subPoint = EarthFixedToGeodetic(fixed.position);
  return fix;
}

std::optional<double> GroundTrackHeading(const Sgp4Model& model, double unixSeconds) {
  // The track over one second either side: a second moves the point 7 km.
  const auto before = SatelliteAt(model, unixSeconds - 1.0);
  const auto after = SatelliteAt(model, unixSeconds + 1.0);
  if (!before || !after) return std::nullopt;
  constexpr double kDegree = std::numbers::pi / 180.0;
  const double lat1 = before->subPoint.latitude * kDegree,
               lat2 = after->subPoint.latitude * kDegree;
  // Across 180 degrees this can come out a full turn off, say -359.8 instead of 0.2; only its sine
  // and cosine are used, so the heading is the same.
  const double dlon = (after->subPoint.longitude - before->subPoint.longitude) * kDegree;
  const double y = std::sin(dlon) * std::cos(lat2);
  const double x =
      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon);
  double heading = std::atan2(y, x) / kDegree;
  if (heading < 0) heading += 360.0;
  return heading;
}

}  // namespace tolma::geo
