/*
 * Reads the options that place a picture on a map, either by a satellite's orbit or by a chart's
 * area, and checks that they fit together. Taking one option judges only its own value; the
 * combinations are checked once all words are read.
 */
#include "cli/map_options.h"

#include <charconv>
#include <cmath>

#include "geo/chart_area.h"
#include "geo/utc_time.h"

namespace tolma::cli {
namespace {

// The whole text must be a finite number: "12.5" passes, "12deg" does not, and "inf" and "nan",
// which from_chars accepts, are turned away.
std::optional<double> Number(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// On true the index rests on the value, so the caller's loop continues with the word after it.
bool TakeMapOption(const std::vector<std::string>& args, size_t& i, MapOptions& map,
                   std::optional<std::string>& error) {
  const std::string& a = args[i];
  if (a != "--tle" && a != "--satellite" && a != "--start" && a != "--time-offset-s" &&
      a != "--yaw-deg" && a != "--map-overlay" && a != "--map" && a != "--chart-area") {
    return false;
  }
  if (i + 1 >= args.size()) {
    error = "option " + a + " needs a value";
    return true;
  }
  const std::string& v = args[++i];
  if (a == "--tle") map.tleFile = v;
  if (a == "--satellite") map.satellite = v;
  if (a == "--map-overlay") map.overlayOutput = v;
  if (a == "--map") map.mapOutput = v;
  if (a == "--chart-area") {
    if (auto area = geo::ParseChartArea(v); !area.area) error = "--chart-area: " + area.error;
    map.chartArea = v;
  }
  if (a == "--start") {
    if (!geo::ParseUtc(v))
      error = "--start needs a UTC time as 2016-11-20T10:15:30Z, not '" + v + "'";
    map.start = v;
  }
  if (a == "--time-offset-s" || a == "--yaw-deg") {
    const auto value = Number(v);
    if (!value) {
      error = a + " needs a number, not '" + v + "'";
    } else {
      (a == "--yaw-deg" ? map.yawDegrees : map.timeOffsetSeconds) = *value;
    }
  }
  return true;
}

std::optional<std::string> CheckMapOptions(const MapOptions& map, size_t inputs) {
  // The two numbers count as given only when not zero, so "--yaw-deg 0" passes without --tle, as
  // it changes nothing.
  const bool orbitOptions =
      map.satellite || map.start || map.timeOffsetSeconds != 0 || map.yawDegrees != 0;
  if (orbitOptions && !map.tleFile) return "the orbit's options need the orbit: add --tle FILE";
  if (map.tleFile && map.chartArea)
    return "--tle places APT passes, --chart-area fax charts: give one of them";
  if ((map.overlayOutput || map.mapOutput) && !map.Wanted())
    return "the map outputs need the orbit (--tle FILE) or the chart's area (--chart-area AREA)";
  if (map.overlayOutput && inputs > 1)
    return "--map-overlay names one picture; it takes a single input";
  if (map.mapOutput && inputs > 1) return "--map names one file; it takes a single input";
  return std::nullopt;
}

}  // namespace tolma::cli
