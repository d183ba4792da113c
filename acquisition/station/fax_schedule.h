#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geo/chart_area.h"

namespace tolma::acquisition {

// One chart of a station's published schedule, sent every day.
struct ScheduledChart {
  int minuteOfDay = 0;  // UTC, from Time="HHMM"
  int durationMinutes = 15;
  std::string contents;  // "SURFACE ANALYSIS"
  std::string valid;     // the valid time as written ("00", "1200"); empty for none
  std::string area;      // the Area's description, or its name
  // Where the Area gives its corners: the chart's place on the Earth.
  std::optional<geo::ChartArea> mapArea;
  int64_t frequencyHz = 0;  // the assigned frequency the chart is heard on
  // Our own additions to the format; without them the decoder's mode decides.
  std::optional<int> lpm;
  std::optional<int> ioc;
};

// The charts of one station, by time of day.
struct FaxSchedule {
  std::string station;  // as the file spells it
  std::vector<ScheduledChart> charts;
};

// Why a schedule cannot be used: the file (unreadable, not XML, not a
// schedule, a malformed entry of the station) or the choice on the command
// line (no such station, no such frequency).
struct ScheduleError {
  enum class Kind { File, Choice } kind = Kind::File;
  std::string text;
};

// Reads the station `station` (its Name, in any case; empty: the file's
// first) of a schedule file in
// the format of the chart plotters' weather fax schedules:
//   <OCPNWeatherFaxSchedules><Station Name="...">
//     <Frequency khz="3855, 7880, 13882.5">
//       <Map Time="0430" Contents="..." Valid="00" Area="1" Duration="20"
//            Lpm="120" Ioc="576"/>
//     </Frequency>
//     <Area Name="1" Description="..." lat1="65N" lat2="15N" lon1="95W" lon2="15W"
//           Projection="mercator"/>
//   </Station></OCPNWeatherFaxSchedules>
// Each chart is heard on the first frequency of its group, or on
// `frequencyKhz` in the groups that list it (groups without it are left out).
// An Area's lat1/lon1 is the chart's top left corner, lat2/lon2 its bottom
// right (degrees with N/S/E/W, or signed). Projection is our own addition:
// "mercator" (the default, as most such charts are), "polar-stereographic"
// with Lon0 (the meridian straight down the chart) and LatTs (true scale,
// default 60), or "lambert" with Lon0, LatA and LatB (the standard
// parallels). Other stations are not looked at.
std::optional<ScheduleError> ReadFaxSchedule(const std::string& path, const std::string& station,
                                             std::optional<double> frequencyKhz,
                                             FaxSchedule& schedule);

// The same from the file's text; `name` says where it came from in messages.
std::optional<ScheduleError> ParseFaxSchedule(const std::string& text, const std::string& name,
                                              const std::string& station,
                                              std::optional<double> frequencyKhz,
                                              FaxSchedule& schedule);

// "SURFACE ANALYSIS 00Z": the contents with the valid time, as the chart is called.
std::string ChartTitle(const ScheduledChart& chart);

}  // namespace tolma::acquisition
