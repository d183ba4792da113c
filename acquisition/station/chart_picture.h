#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "geo/chart_area.h"

namespace tolma::acquisition {

// A picture of a station that runs by a schedule: which chart it is and
// where its files go.
struct ChartPicture {
  std::string stem;  // "DIR/20270104-0600Z-STATION-CHART": no file has it yet
  std::string station;
  std::optional<std::string> chart;      // none: outside every slot
  std::optional<std::time_t> scheduled;  // the slot's time, UTC
  int64_t frequencyHz = 0;               // the assigned frequency listened on
  std::optional<int> lpm;                // the schedule's, where it says
  std::optional<int> ioc;
  std::optional<geo::ChartArea> area;  // the schedule's map area of the chart
};

}  // namespace tolma::acquisition
