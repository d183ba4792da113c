#pragma once

#include "geo/sgp4.h"

namespace tolma::geo {

// A place on the WGS-84 ellipsoid: degrees, north and east positive; height
// in km above the ellipsoid.
struct Geodetic {
  double latitude = 0;
  double longitude = 0;
  double height = 0;
};

// Greenwich mean sidereal time (radians, 0 to 2 pi) at a UTC instant in
// seconds since 1970. UT1 is taken as UTC: the second between them moves
// the ground by less than 500 m.
double GreenwichSiderealAngle(double unixSeconds);

// From the element sets' frame to the Earth-fixed one, rotating with the
// Earth (velocity relative to the ground). Polar motion is left out: it is
// a few metres.
StateVector TemeToEarthFixed(const StateVector& teme, double unixSeconds);

Geodetic EarthFixedToGeodetic(const Vector3& position);
Vector3 GeodeticToEarthFixed(const Geodetic& place);

}  // namespace tolma::geo
