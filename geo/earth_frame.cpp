/*
 * Converts satellite states from the inertial frame to the rotating Earth's, and places between
 * Earth-fixed kilometres and WGS-84 latitude, longitude and height. The sidereal angle of the
 * instant drives the first conversion; the other two are inverses of each other and need no time.
 */
#include "geo/earth_frame.h"

#include <cmath>
#include <numbers>

namespace tolma::geo {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kUnixEpochJulianDate = 2440587.5;
constexpr double kJ2000 = 2451545.0;
constexpr double kEarthRotation = 7.292115146706979e-5;  // rad/s
// WGS-84.
constexpr double kEquatorRadius = 6378.137;  // km
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2.0 - kFlattening);

}  // namespace

double GreenwichSiderealAngle(double unixSeconds) {
  // Julian centuries from J2000: Unix second 946728000 is day 10957.5, so its Julian date is
  // 2451545.0 and centuries is 0.
  const double centuries = (unixSeconds / 86400.0 + kUnixEpochJulianDate - kJ2000) / 36525.0;
  // IAU 1982, in seconds of time.
  const double seconds = -6.2e-6 * centuries * centuries * centuries +
                         0.093104 * centuries * centuries +
                         (876600.0 * 3600.0 + 8640184.812866) * centuries + 67310.54841;
  // A degree is 240 seconds of time (86400 / 360). fmod keeps the sign of its argument, so earlier
  // instants can come out negative and need the turn added below.
  double angle = std::fmod(seconds * kDegree / 240.0, kTwoPi);
  if (angle < 0.0) angle += kTwoPi;
  return angle;
}

StateVector TemeToEarthFixed(const StateVector& teme, double unixSeconds) {
  const double g = GreenwichSiderealAngle(unixSeconds);
  const double c = std::cos(g), s = std::sin(g);
  const auto rotate = [&](const Vector3& v) {
    return Vector3{c * v[0] + s * v[1], -s * v[0] + c * v[1], v[2]};
  };
  StateVector out{rotate(teme.position), rotate(teme.velocity)};
  // Takes off the frame's own rotation, using the position already turned. A point fixed to the
  // ground ends with zero velocity.
  out.velocity[0] += kEarthRotation * out.position[1];
  out.velocity[1] -= kEarthRotation * out.position[0];
  return out;
}

Geodetic EarthFixedToGeodetic(const Vector3& r) {
  const double p = std::hypot(r[0], r[1]);
  Geodetic g;
  g.longitude = std::atan2(r[1], r[0]) / kDegree;
  // Iterating the latitude converges to well under a millimetre in a few steps
  // for any height a satellite or the ground can have.
  double latitude = std::atan2(r[2], p * (1.0 - kEccentricitySquared));
  double n = kEquatorRadius;
  for (int i = 0; i < 6; ++i) {
    const double sinLat = std::sin(latitude);
    n = kEquatorRadius / std::sqrt(1.0 - kEccentricitySquared * sinLat * sinLat);
    latitude = std::atan2(r[2] + n * kEccentricitySquared * sinLat, p);
  }
  g.latitude = latitude / kDegree;
  const double cosLat = std::cos(latitude);
  // Near a pole p and cosLat both approach 0 and their quotient loses meaning, so the height is
  // measured along the axis from the polar radius, about 6356.75 km.
  g.height = std::fabs(cosLat) > 1e-9
                 ? p / cosLat - n
                 : std::fabs(r[2]) - kEquatorRadius * std::sqrt(1.0 - kEccentricitySquared);
  return g;
}

Vector3 GeodeticToEarthFixed(const Geodetic& place) {
  const double lat = place.latitude * kDegree, lon = place.longitude * kDegree;
  const double sinLat = std::sin(lat);
  const double n = kEquatorRadius / std::sqrt(1.0 - kEccentricitySquared * sinLat * sinLat);
  const double h = place.height;
  // n is the distance along the ellipsoid's normal to the polar axis; the flattening shortens it
  // for z only.
  return {(n + h) * std::cos(lat) * std::cos(lon), (n + h) * std::cos(lat) * std::sin(lon),
          (n * (1.0 - kEccentricitySquared) + h) * sinLat};
}

}  // namespace tolma::geo
