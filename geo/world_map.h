#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolma::geo {

struct MapPoint {
  double latitude = 0;
  double longitude = 0;
};

// One line of the map: a stretch of coast, of a border between two
// countries or of the graticule, in degrees.
struct MapLine {
  enum class Kind { Coast, Border, Graticule } kind = Kind::Coast;
  std::vector<MapPoint> points;
};

struct WorldMap {
  std::vector<MapLine> lines;
  // The countries' outlines as closed rings, for telling land from sea.
  std::vector<std::vector<MapPoint>> rings;
  std::string error;  // why the map could not be read
};

// The countries of a TopoJSON topology (Natural Earth as world-atlas ships
// it; its "countries" object, else its first): an arc that only one country
// uses is coast, one that two share is a border.
WorldMap ReadWorldMapText(std::string_view topoJson);
WorldMap ReadWorldMap(const std::filesystem::path& file);

// The map that comes with the program at `program` (its executable), in
// share/tolma/world-atlas beside the bin folder or in the build folder's
// share; TOLMA_MAP_DATA names another file. Empty when there is none.
std::filesystem::path WorldMapFileFor(const std::filesystem::path& program);

}  // namespace tolma::geo
