#pragma once

#include <string>
#include <vector>

#include "acquisition/station/chart_slots.h"
#include "acquisition/station/fax_schedule.h"

namespace tolma::acquisition {

// The day's charts as lines of text, one a chart, the next one marked:
// "-> 0605Z  SEA STATE 00Z, 3855 kHz, 4 min" (and "missed", "received",
// "listening" after those that are).
std::string ScheduleListText(const FaxSchedule& schedule, const std::vector<SlotReport>& day);

}  // namespace tolma::acquisition
