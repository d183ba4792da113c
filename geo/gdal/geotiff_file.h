#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolma::geo::gdal {

// A raster on a map: grey or RGB bytes, rows top-down, and where its pixels
// lie in the coordinate system wkt (GDAL's affine transform: the top left
// corner's x, the pixel's width, 0, the corner's y, 0, the pixel's height,
// negative going south).
struct MapRaster {
  int width = 0;
  int height = 0;
  int bands = 1;
  std::vector<uint8_t> pixels;  // interleaved by pixel
  std::array<double, 6> transform{};
  std::string wkt;
  std::optional<uint8_t> noData;  // the value of pixels outside the picture
};

// Writes a GeoTIFF and its world file (.tfw) beside it; why not, if not.
std::optional<std::string> WriteGeoTiff(const std::string& path, const MapRaster& raster);

}  // namespace tolma::geo::gdal
