/*
 * Has a scheduled chart's map files written and sorts the outcome into the station's event and
 * messages on stderr.
 */
#include "cli/station_chart_maps.h"

#include <cerrno>
#include <cstdio>

#include "cli/chart_maps.h"
#include "geo/map_overlay.h"

namespace tolma::cli {

void WriteStationChartMaps(const picture::PictureStore& chart, const geo::ChartArea& area,
                           const std::string& base, acquisition::StationEvent& event) {
  // Cleared so that an error left by earlier work is not logged as this chart's. If errno is still
  // 0 at a failure, EIO is logged instead.
  errno = 0;
  const ChartMapFiles files =
      WriteChartMaps(geo::ShownPicture(chart), area, base + ".tif", base + "-map.png", stderr);
  event.maps = files.written;
  if (files.refused) {
    std::fprintf(stderr, "tolma-cli: %s: the schedule's area cannot place it: %s\n", base.c_str(),
                 files.refused->c_str());
  }
  // The libraries tell why in words; the log keeps an error number.
  if (files.failedPath) {
    std::fprintf(stderr, "tolma-cli: cannot write %s: %s\n", files.failedPath->c_str(),
                 files.why.c_str());
    event.failures.push_back({*files.failedPath, errno != 0 ? errno : EIO});
  }
}

}  // namespace tolma::cli
