#pragma once

#include <cstdint>
#include <vector>

#include "geo/world_map.h"

namespace tolma::geo {

// Land and sea on a latitude-longitude grid over one area, filled from the
// map's country outlines (inside an odd number of outlines is land).
class LandMask {
 public:
  // The area from south to north and west to east (degrees, west < east,
  // not across 180 degrees), step degrees a cell.
  LandMask(const WorldMap& map, double south, double north, double west, double east, double step);

  // False outside the area.
  bool IsLand(double latitude, double longitude) const;

 private:
  double south_, west_, step_;
  int rows_ = 0, columns_ = 0;
  std::vector<uint8_t> land_;  // row-major from the south-west
};

}  // namespace tolma::geo
