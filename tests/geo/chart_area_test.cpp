/*
 * Parses chart descriptions, a projection name followed by comma-separated numbers, into a
 * projection string or an error text. It then places accepted areas on a picture 1810 pixels wide
 * and projects their corners back to picture positions. Parsing comes first, since placing works
 * on the parsed area.
 */
#include <gtest/gtest.h>

#include "geo/chart_area.h"
#include "geo/gdal/map_rasters.h"

namespace tolma::geo {
namespace {

TEST(ChartArea, ReadsTheThreeProjectionsAndRefusesTheRest) {
  struct Case {
    const char* text;
    const char* projection;  // empty: refused
    const char* error;
  };
  // A Mercator chart across the 180° meridian gets its own central meridian: from 130 east to -110
  // is 120 degrees, so the middle is 190, written -170. Lambert's lat_0 is the mean of its two
  // parallels, (35 + 65) / 2 = 50. Without a sixth number, the northern polar chart takes lat_ts
  // 60.
  const Case cases[] = {
      {"mercator:68,-35,22,45", "+proj=merc +lon_0=0 +datum=WGS84 +units=m +no_defs", ""},
      {"mercator:60,130,20,-110", "+proj=merc +lon_0=-170 +datum=WGS84 +units=m +no_defs", ""},
      {"polar-stereographic:55,-75,20,5,-30",
       "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-30 +datum=WGS84 +units=m +no_defs", ""},
      {"polar-stereographic:-40,30,-40,-150,120,-71",
       "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=120 +datum=WGS84 +units=m +no_defs", ""},
      {"lambert:60,-20,30,30,5,35,65",
       "+proj=lcc +lat_1=35 +lat_2=65 +lat_0=50 +lon_0=5 +datum=WGS84 +units=m +no_defs", ""},
      {"gnomonic:60,-20,30,30", "",
       "'gnomonic' is not a projection (mercator, polar-stereographic, lambert)"},
      {"mercator:68,-35,22", "", "mercator needs LAT1,LON1,LAT2,LON2"},
      {"mercator:95,-35,22,45", "", "a corner is not on the Earth"},
      {"mercator:89.5,-35,22,45", "", "Mercator cannot reach the poles"},
      {"lambert:60,-20,30,30,5,35", "", "lambert needs LAT1,LON1,LAT2,LON2,LON0,LAT_A,LAT_B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ChartAreaResult r = ParseChartArea(c.text);
    EXPECT_EQ(r.area ? r.area->projection : "", c.projection);
    // Accepted text must also leave the error empty.
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(ChartArea, ChartsPlaceTheirCornersAndRefuseTurnedOnes) {
  for (const char* text : {"mercator:68,-35,22,45", "mercator:60,130,20,-110",
                           "polar-stereographic:55,-75,20,5,-30", "lambert:60,-20,30,30,5,35,65"}) {
    SCOPED_TRACE(text);
    std::string error;
    const auto placed = gdal::PlaceChart(*ParseChartArea(text).area, 1810, error);
    ASSERT_TRUE(placed) << error;
    const ChartArea area = *ParseChartArea(text).area;
    const auto topLeft = placed->PictureOf({area.topLatitude, area.leftLongitude});
    const auto right = placed->PictureOf({area.bottomLatitude, area.rightLongitude});
    ASSERT_TRUE(topLeft && right);
    EXPECT_NEAR(topLeft->x, 0, 1e-6);
    EXPECT_NEAR(topLeft->y, 0, 1e-6);
    // Positions count from the picture's left edge, so the right corner lies at the full width,
    // 1810, not at 1809.
    EXPECT_NEAR(right->x, 1810, 1e-6);
    EXPECT_GT(right->y, 0);
  }
  std::string error;
  // The first chart's corners swapped: the text still parses, and the refusal comes from the
  // placing.
  EXPECT_FALSE(gdal::PlaceChart(*ParseChartArea("mercator:22,45,68,-35").area, 1810, error));
  EXPECT_EQ(error,
            "the first corner must be the chart's top left one, the second its bottom right");
}

}  // namespace
}  // namespace tolma::geo
