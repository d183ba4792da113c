/*
 * Checks the reading of element sets from text, the lookup of a satellite by name or number, and
 * the errors for damaged input. The good text mixes line endings and starts with a blank line, and
 * the damaged ones each spoil one thing in a set that otherwise reads well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geo/tle_file.h"

namespace tolma::geo {
namespace {

// A NOAA 19 set written for these tests from the orbit's public figures.
constexpr const char* kNoaa19 =
    "NOAA 19\n"
    "1 33591U 09005A   24100.50000000  .00000123  00000-0  91231-4 0  9993\n"
    "2 33591  99.0500 150.0000 0013800  70.0000 290.2000 14.12800000780005\n";

TEST(TleFile, ReadsThreeLineSetsInTheirColumns) {
  const std::string text =
      std::string("\n") + kNoaa19 +
      "ISS (ZARYA)\r\n"
      "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\r\n"
      "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\r\n";
  const TleFile file = ReadTleText(text);
  ASSERT_EQ(file.sets.size(), 2u) << file.error;
  const OrbitalElements& iss = file.sets[1];
  EXPECT_EQ(iss.name, "ISS (ZARYA)");
  EXPECT_EQ(iss.satelliteNumber, 25544);
  // The field -11606-4 has an implied decimal point and a power of ten: -0.11606 times 10 to the
  // -4.
  EXPECT_DOUBLE_EQ(iss.bstar, -0.11606e-4);
  EXPECT_DOUBLE_EQ(iss.eccentricity, 0.0006703);
  EXPECT_DOUBLE_EQ(iss.inclination, 51.6416 * std::numbers::pi / 180);
  // Revolutions a day become radians a minute, over the day's 1440 minutes.
  EXPECT_DOUBLE_EQ(iss.meanMotion, 15.72125391 * 2 * std::numbers::pi / 1440);
  // 2008 day 264.51782528: 2008-09-20 12:25:40.104 UTC.
  EXPECT_NEAR(iss.epochUnixSeconds, 1221913540.104, 1e-3);

  // Case and the dash do not matter in a name. The result points into the file's own sets, so the
  // file must outlive it.
  EXPECT_EQ(FindSatellite(file, "noaa-19"), &file.sets[0]);
  EXPECT_EQ(FindSatellite(file, "25544"), &file.sets[1]);
  EXPECT_EQ(FindSatellite(file, "NOAA 18"), nullptr);
}

TEST(TleFile, RefusesDamagedSetsWithTheLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  std::string wrongDigit = kNoaa19;
  // Turns day 100 into day 107.
  wrongDigit[30] = '7';  // the epoch changed, the checksum not
  const Case cases[] = {
      {"checksum", wrongDigit, "line 2: wrong checksum on line 1"},
      {"line 2 missing",
       "NOAA 19\n1 33591U 09005A   24100.50000000  .00000123  00000-0  91231-4 0  9993\n",
       "line 2: expected the element lines 1 and 2"},
      {"letters in a number", std::string(kNoaa19).replace(61, 1, "x"),
       "line 2: unreadable element set"},
      {"empty", "\n\n", "no element set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TleFile file = ReadTleText(c.text);
    EXPECT_TRUE(file.sets.empty());
    EXPECT_EQ(file.error, c.error);
  }
}

}  // namespace
}  // namespace tolma::geo
