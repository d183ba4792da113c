#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geo/apt_pass.h"
#include "geo/chart_area.h"
#include "geo/chart_origin.h"
#include "geo/sgp4.h"
#include "geo/world_map.h"

namespace tolma::geo::gdal {
struct ChartPlacement;
}

namespace tolma::acquisition {

// The window's map over an APT picture: the orbit the user loaded, the map's
// lines, and the pass of the picture shown, made again when the picture
// changes.
struct MapState {
  std::optional<geo::Sgp4Model> orbit;
  std::string satellite;
  bool shown = false;  // View: Map Overlay
  std::vector<geo::MapLine> lines;
  std::optional<geo::AptPass> pass;
  // The picture the pass was made for: its rows and first line sync.
  int passRows = -1;
  int64_t passSync = -1;
  std::string passTime;  // what the minute markers did to its line times
  // A fax chart's area as the user gave it (Zoom & Move: Chart Area), and
  // the chart placed on it where its phasing lines begin.
  std::optional<geo::ChartArea> chartArea;
  std::string chartAreaText;
  std::shared_ptr<const geo::gdal::ChartPlacement> chart;
  geo::ChartOrigin chartOrigin;
  int chartRows = -1;  // of the picture it was placed for
};

}  // namespace tolma::acquisition
