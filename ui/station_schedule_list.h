#pragma once

#include <ctime>
#include <string>

#include "platform/window.h"

namespace tolma::ui {

// Which station's schedule File > Station Schedule lists: the schedule file
// (asked for when there is none yet) and the station (empty: the file's
// first).
struct StationScheduleChoice {
  std::string path;
  std::string station;
};

// File > Station Schedule: today's charts of the station (UTC), the next one
// marked, in a message box; a schedule that cannot be read says why there.
void ShowStationSchedule(platform::Window& window, StationScheduleChoice& choice, std::time_t now);

}  // namespace tolma::ui
