#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolma::geo {

// The map area of a weather chart as the schedules publish it: the
// projection and the geographic corners of the chart as it is shown.
struct ChartArea {
  std::string projection;                         // a PROJ definition
  double topLatitude = 0, leftLongitude = 0;      // the top left corner
  double bottomLatitude = 0, rightLongitude = 0;  // the bottom right one
};

struct ChartAreaResult {
  std::optional<ChartArea> area;
  std::string error;
};

// "mercator:LAT1,LON1,LAT2,LON2",
// "polar-stereographic:LAT1,LON1,LAT2,LON2,LON0[,LATTS]" (the pole of the
// corners' hemisphere, LON0 straight down the chart, true scale at LATTS,
// default 60) or "lambert:LAT1,LON1,LAT2,LON2,LON0,LAT_A,LAT_B" (conformal
// conic, standard parallels LAT_A and LAT_B); LAT1,LON1 is the top left
// corner, LAT2,LON2 the bottom right, degrees north and east.
ChartAreaResult ParseChartArea(std::string_view text);

}  // namespace tolma::geo
