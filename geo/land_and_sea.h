#pragma once

#include <cstdint>
#include <vector>

#include "geo/sgp4.h"
#include "geo/world_map.h"

namespace tolma::geo {

// The image words (909 a line, lines in the order sent) an APT channel
// would show of a pass whose first line begins at firstLineUnix, two lines
// a second, if land had the brightness land and the sea sea: a picture of
// known geography to measure an overlay against.
std::vector<uint8_t> LandAndSeaImage(const Sgp4Model& model, double firstLineUnix, int lines,
                                     const WorldMap& map, uint8_t land, uint8_t sea);

}  // namespace tolma::geo
