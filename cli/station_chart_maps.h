#pragma once

#include <string>

#include "acquisition/station/station_log.h"
#include "geo/chart_area.h"
#include "picture/picture_store.h"

namespace tolma::cli {

// The scheduled station's chart on its area: base + ".tif" (with its world
// file) and base + "-map.png", in the event's outputs; a file that could not
// be written among its failures, an area that cannot place the chart told
// on stderr.
void WriteStationChartMaps(const picture::PictureStore& chart, const geo::ChartArea& area,
                           const std::string& base, acquisition::StationEvent& event);

}  // namespace tolma::cli
