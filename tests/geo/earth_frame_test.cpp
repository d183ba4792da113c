#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geo/earth_frame.h"

namespace tolma::geo {
namespace {

TEST(EarthFrame, SiderealAngleAtJ2000) {
  // 2000-01-01 12:00 UT: 18.697374558 hours.
  EXPECT_NEAR(GreenwichSiderealAngle(946728000.0) * 12 / std::numbers::pi, 18.697374558, 1e-8);
}

TEST(EarthFrame, GeodeticRoundTripsAcrossTheEllipsoid) {
  const Geodetic places[] = {{0, 0, 0},          {45, 10, 0.5}, {-33.9, 151.2, 0.1},
                             {89.999, -70, 850}, {-90, 0, 0},   {60, 179.9, 870}};
  for (const Geodetic& p : places) {
    SCOPED_TRACE(std::to_string(p.latitude) + " " + std::to_string(p.longitude));
    const Geodetic back = EarthFixedToGeodetic(GeodeticToEarthFixed(p));
    EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
    if (std::fabs(p.latitude) < 90) {
      EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
    }
    EXPECT_NEAR(back.height, p.height, 1e-6);
  }
  // The equator's radius and the pole's, as WGS-84 has them.
  EXPECT_NEAR(GeodeticToEarthFixed({0, 0, 0})[0], 6378.137, 1e-9);
  EXPECT_NEAR(GeodeticToEarthFixed({90, 0, 0})[2], 6356.752314245, 1e-6);
}

TEST(EarthFrame, EarthFixedVelocityIsRelativeToTheGround) {
  // A point resting on the equator in the Earth-fixed frame moves eastward
  // at 465 m/s in the inertial one; taken back it must stand still.
  const double t = 1.7e9;
  const double g = GreenwichSiderealAngle(t);
  const double r = 6378.137, w = 7.292115146706979e-5;
  const StateVector inertial{{r * std::cos(g), r * std::sin(g), 0},
                             {-w * r * std::sin(g), w * r * std::cos(g), 0}};
  const StateVector fixed = TemeToEarthFixed(inertial, t);
  EXPECT_NEAR(fixed.position[0], r, 1e-9);
  EXPECT_NEAR(fixed.position[1], 0, 1e-9);
  for (double v : fixed.velocity) EXPECT_NEAR(v, 0, 1e-12);
}

}  // namespace
}  // namespace tolma::geo
