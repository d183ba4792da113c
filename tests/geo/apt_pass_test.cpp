#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geo/apt_pass.h"
#include "tests/geo/noaa19_elements.h"

namespace tolma::geo {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Great-circle distance in km on a sphere of the mean radius.
double GroundKm(const Geodetic& a, const Geodetic& b) {
  const double cosine = std::sin(a.latitude * kDegree) * std::sin(b.latitude * kDegree) +
                        std::cos(a.latitude * kDegree) * std::cos(b.latitude * kDegree) *
                            std::cos((a.longitude - b.longitude) * kDegree);
  return 6371.0 * std::acos(std::clamp(cosine, -1.0, 1.0));
}

TEST(AptScan, WordsStepEvenlyOverTheGroundToTheScanEdges) {
  const Sgp4Model model = test::Noaa19();
  const ScanFrame frame = ScanFrameOf(*SatelliteAt(model, model.elements.epochUnixSeconds), 0);
  EXPECT_NEAR(ScanAngleAt(frame, 0), -55.4, 1e-9);
  EXPECT_NEAR(ScanAngleAt(frame, 454.5), 0, 1e-9);
  EXPECT_NEAR(ScanAngleAt(frame, 909), 55.4, 1e-9);
  for (double word : {0.0, 100.0, 333.3, 700.0, 909.0})
    EXPECT_NEAR(WordAtScanAngle(frame, ScanAngleAt(frame, word)), word, 1e-9);
  // Equal ground steps: the outer words look through smaller angles.
  const double inner = ScanAngleAt(frame, 464.5) - ScanAngleAt(frame, 454.5);
  const double outer = ScanAngleAt(frame, 909) - ScanAngleAt(frame, 899);
  EXPECT_GT(inner, 2 * outer);
  const auto seen = [&](double word) { return *GroundSeenAt(frame, ScanAngleAt(frame, word)); };
  const double nearStep = GroundKm(seen(454.5), seen(464.5));
  const double farStep = GroundKm(seen(899), seen(909));
  EXPECT_NEAR(farStep / nearStep, 1, 0.03);
  // The swath of a satellite 850 km up is about 2900 km wide.
  EXPECT_NEAR(GroundKm(seen(0), seen(909)), 2950, 100);
}

struct PassCase {
  const char* what;
  bool northbound;
  bool northToSouth;  // how the picture is turned
};

// The picture turned as its pass asks shows north up and west left.
TEST(AptPass, PicturesTurnedForTheirPassShowNorthUpAndWestLeft) {
  const Sgp4Model model = test::Noaa19();
  for (const PassCase& c :
       {PassCase{"southbound", false, true}, PassCase{"northbound", true, false}}) {
    SCOPED_TRACE(c.what);
    PictureLayout layout;
    layout.width = 2080;
    layout.rows = 240;
    layout.northToSouth = c.northToSouth;
    layout.firstLineUnix = test::CrossingOf(model, 45, c.northbound);
    const AptPass pass(model, layout, 0);
    ASSERT_TRUE(pass.Complete());
    EXPECT_EQ(pass.Northbound(), c.northbound);
    // Channel A's middle row, its first and last quarter across.
    const auto west = pass.GroundAt({86 + 227, 120});
    const auto east = pass.GroundAt({86 + 682, 120});
    const auto top = pass.GroundAt({86 + 454, 10});
    const auto bottom = pass.GroundAt({86 + 454, 230});
    ASSERT_TRUE(west && east && top && bottom);
    EXPECT_LT(west->longitude, east->longitude);
    EXPECT_GT(top->latitude, bottom->latitude);
    // Two lines a second at 6.6 km/s of ground speed.
    EXPECT_NEAR(GroundKm(*top, *bottom), 220 * 0.5 * 6.6, 40);
  }
}

TEST(AptPass, PlacesFoundInThePictureWhereItsPixelsLookBothChannelsAndTurns) {
  const Sgp4Model model = test::Noaa19();
  for (bool northToSouth : {true, false}) {
    for (double yaw : {0.0, 2.5}) {
      SCOPED_TRACE(std::string(northToSouth ? "N-S" : "S-N") + " yaw " + std::to_string(yaw));
      PictureLayout layout;
      layout.width = 1040;  // half a word a pixel
      layout.rows = 300;
      layout.northToSouth = northToSouth;
      layout.firstLineUnix = test::CrossingOf(model, 30, northToSouth == false);
      const AptPass pass(model, layout, yaw);
      for (const PicturePoint p :
           {PicturePoint{50.3, 20.5}, PicturePoint{250.0, 150.2}, PicturePoint{470.7, 280.5},
            PicturePoint{600.1, 3.5}, PicturePoint{990.0, 299.5}}) {
        const auto place = pass.GroundAt(p);
        ASSERT_TRUE(place) << p.x << " " << p.y;
        const int channel = (p.x < 520) == northToSouth ? 0 : 1;
        const auto back = pass.PictureOf(*place, channel);
        ASSERT_TRUE(back) << p.x << " " << p.y;
        EXPECT_NEAR(back->x, p.x, 0.02);
        // Within a row the scan is the row's own line: rows land on their centre.
        EXPECT_NEAR(back->y, std::floor(p.y) + 0.5, 0.02);
      }
      // Sync, telemetry and the far side of the Earth have no place.
      EXPECT_FALSE(pass.GroundAt({northToSouth ? 10.0 : 1030.0, 100}));
      EXPECT_FALSE(pass.PictureOf({-30, 0, 0}, 0) && pass.PictureOf({-30, 180, 0}, 0));
    }
  }
}

}  // namespace
}  // namespace tolma::geo
