#pragma once

#include <memory>
#include <optional>
#include <string>

#include "geo/apt_pass.h"
#include "geo/chart_area.h"
#include "geo/gdal/geotiff_file.h"
#include "geo/gdal/projection.h"
#include "geo/map_overlay.h"
#include "picture/rgb_picture.h"

namespace tolma::geo::gdal {

// Channel A of an APT pass reprojected onto latitude and longitude
// (WGS-84), at about an image word a pixel: each map pixel takes the
// picture pixel that saw it; 0 where none did.
std::optional<MapRaster> AptMapRaster(const picture::RgbPicture& shown, const AptPass& pass,
                                      std::string& error);

// A chart whose area is known, placed on the map. Its pixels are square,
// as the index of cooperation makes them, and the width spans the area from
// the left corner to the right: rows beyond the area (the stop tone) lie
// outside it, and a chart cut short keeps its scale.
struct ChartPlacement {
  std::unique_ptr<Projection> projection;
  ProjectedPoint topLeft, bottomRight;
  int width = 0;
  double PixelWidth() const;  // in the projection's units
  std::optional<PicturePoint> PictureOf(const MapPoint& place) const;
};
std::optional<ChartPlacement> PlaceChart(const ChartArea& area, int width, std::string& error);
MapRaster ChartMapRaster(const picture::RgbPicture& shown, const ChartPlacement& placement);

}  // namespace tolma::geo::gdal
