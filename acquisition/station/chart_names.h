#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace tolma::acquisition {

// A station's or chart's name as part of a file name: letters and digits
// kept, every other run of characters one '-', none at either end, at most
// 48 characters; "CHART" when nothing is left.
std::string SafeNamePart(const std::string& text);

// "DIR/20270104-0600Z-STATION-CHART" for a chart at `time` (UTC), or
// "...-UNSCHEDULED" for none; "-2", "-3", ... after it when a file of that
// stem (PNG, BMP or WAV) is there already.
std::string ChartStem(const std::string& dir, std::time_t time, const std::string& station,
                      const std::optional<std::string>& chart);

// "2027-01-04T06:00:00Z".
std::string Rfc3339(std::time_t time);

}  // namespace tolma::acquisition
