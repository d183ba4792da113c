#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "geo/chart_area.h"
#include "geo/world_map.h"
#include "picture/rgb_picture.h"

namespace tolma::cli {

// The map's lines and the graticule; a warning on err when the map data
// are missing.
std::vector<geo::MapLine> OverlayLines(std::FILE* err);

// What placing a chart on its area wrote, or why it did not.
struct ChartMapFiles {
  std::vector<std::string> written;       // in the order written
  std::optional<std::string> refused;     // the area cannot place the chart
  std::optional<std::string> failedPath;  // a file that could not be written
  std::string why;                        // why, for either
};

// The decoded chart begun where its phasing lines say, placed on the area:
// the GeoTIFF with its world file at tif and the coastlines drawn onto it at
// overlay, each where asked.
ChartMapFiles WriteChartMaps(const picture::RgbPicture& decoded, const geo::ChartArea& area,
                             const std::optional<std::string>& tif,
                             const std::optional<std::string>& overlay, std::FILE* err);

}  // namespace tolma::cli
