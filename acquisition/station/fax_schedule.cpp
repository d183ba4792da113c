/*
 * Turns a weather fax schedule in XML into the charts of one station, in order of UTC time of day.
 * ReadFaxSchedule loads the file's bytes for ParseFaxSchedule, which checks the root, picks the
 * station and hands its element to ReadStation. That reads the areas, then the frequency groups
 * and their maps, and puts file, station and line before the bare reason a helper gives. The first
 * malformed entry met ends the reading. Charts are appended to the caller's schedule as they are
 * read, so it must come in empty and counts only when no error is returned.
 */
#include "acquisition/station/fax_schedule.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/number_text.h"

namespace tolma::acquisition {
namespace {

constexpr const char* kRoot = "OCPNWeatherFaxSchedules";
constexpr int kDefaultDurationMinutes = 15;
// Two frequencies closer than this are the same channel.
constexpr double kSameFrequencyKhz = 0.05;

// Blank or empty text gives an empty string; without the npos check substr would throw.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Compares byte by byte. The sizes must agree first, as std::equal takes its length from `a`
// alone; the casts matter because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

ScheduleError FileError(const std::string& name, const std::string& what) {
  return {ScheduleError::Kind::File, name + ": " + what};
}

// "3855, 7880,13882.5": every part a frequency above 0 kHz.
std::optional<std::vector<double>> Frequencies(const std::string& list) {
  std::vector<double> out;
  std::stringstream parts(list);
  for (std::string part; std::getline(parts, part, ',');) {
    double khz = 0;
    // Written as !(khz > 0) so that NaN fails too; the upper limit also stops infinity.
    if (!ParseNumberText(Trimmed(part), khz) || !(khz > 0) || khz > 1e6) return std::nullopt;
    out.push_back(khz);
  }
  // An absent khz attribute reads as empty text, which gives no parts at all.
  if (out.empty()) return std::nullopt;
  return out;
}

// An optional whole-number attribute within [low, high].
std::optional<std::string> Whole(const pugi::xml_node& map, const char* name, int low, int high,
                                 std::optional<int>& out) {
  const pugi::xml_attribute a = map.attribute(name);
  // An absent attribute is no error and leaves `out` as it was, so the caller sees an empty
  // optional; one that is present but unusable is an error.
  if (!a) return std::nullopt;
  int value = 0;
  if (!ParseNumberText(Trimmed(a.value()), value) || value < low || value > high) {
    return std::string(name) + "=\"" + a.value() + "\" is not a number from " +
           std::to_string(low) + " to " + std::to_string(high);
  }
  out = value;
  return std::nullopt;
}

std::optional<std::string> ReadMap(const pugi::xml_node& map, ScheduledChart& chart) {
  const std::string time = Trimmed(map.attribute("Time").value());
  int hhmm = 0;
  // Four characters are required, so "430" is refused rather than taken for 0430.
  if (time.size() != 4 || !ParseNumberText(time, hhmm) || hhmm / 100 > 23 || hhmm % 100 > 59) {
    return "Time=\"" + std::string(map.attribute("Time").value()) + "\" is not a UTC time HHMM";
  }
  // "0430" is read as 430: 430 / 100 is 4 hours and 430 % 100 is 30 minutes, giving minute 270.
  chart.minuteOfDay = hhmm / 100 * 60 + hhmm % 100;
  chart.contents = Trimmed(map.attribute("Contents").value());
  if (chart.contents.empty()) return "it has no Contents";
  chart.valid = Trimmed(map.attribute("Valid").value());
  std::optional<int> duration;
  if (auto e = Whole(map, "Duration", 1, 24 * 60, duration)) return e;
  chart.durationMinutes = duration.value_or(kDefaultDurationMinutes);
  if (auto e = Whole(map, "Lpm", 30, 480, chart.lpm)) return e;
  if (auto e = Whole(map, "Ioc", 100, 1200, chart.ioc)) return e;
  // Still the Area's name here; ReadStation looks it up and puts the description in its place.
  chart.area = Trimmed(map.attribute("Area").value());
  return std::nullopt;
}

// "65N", "15.5W", "-30": degrees, north and east positive.
std::optional<double> Coordinate(std::string text, const char* positive, const char* negative) {
  text = Trimmed(text);
  double sign = 1;
  if (!text.empty()) {
    const char hemisphere =
        static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    // Only the two letters of this axis are taken off: "15.5W" becomes 15.5 with sign -1, so
    // -15.5. Any other letter stays in the text for the number parser.
    if (hemisphere == positive[0] || hemisphere == negative[0]) {
      sign = hemisphere == negative[0] ? -1 : 1;
      text = Trimmed(text.substr(0, text.size() - 1));
      // A hemisphere letter already gives the sign, so "-30S" is refused instead of turning into
      // +30.
      if (text.starts_with('-')) return std::nullopt;
    }
  }
  double degrees = 0;
  if (!ParseNumberText(text, degrees) || !std::isfinite(degrees)) return std::nullopt;
  return sign * degrees;
}

std::string DegreesText(double value) {
  std::ostringstream s;
  s.precision(12);
  s << value;
  return s.str();
}

// The chart's place from an Area with corners; none for an Area without
// them (a name and description only).
std::optional<std::string> ReadMapArea(const pugi::xml_node& area,
                                       std::optional<geo::ChartArea>& out) {
  // The order is that of the text built for ParseChartArea: top left latitude and longitude, then
  // bottom right. With the default projection, 65N 95W to 15N 15W becomes
  // "mercator:65,-95,15,-15".
  static constexpr const char* kCorners[4][3] = {
      {"lat1", "N", "S"}, {"lon1", "E", "W"}, {"lat2", "N", "S"}, {"lon2", "E", "W"}};
  // One corner attribute is enough to make this a mapped area; all four are then read.
  if (!area.attribute("lat1") && !area.attribute("lat2") && !area.attribute("lon1") &&
      !area.attribute("lon2"))
    return std::nullopt;
  std::string projection = Trimmed(area.attribute("Projection").as_string("mercator"));
  std::string text = projection + ":";
  for (const auto& corner : kCorners) {
    const auto degrees = Coordinate(area.attribute(corner[0]).value(), corner[1], corner[2]);
    if (!degrees) {
      return std::string(corner[0]) + "=\"" + area.attribute(corner[0]).value() + "\" is not a " +
             (corner[1][0] == 'N' ? "latitude" : "longitude");
    }
    text += (text.back() == ':' ? "" : ",") + DegreesText(*degrees);
  }
  // These values go by position, not by name, so their order must stay: Lon0 before the latitudes.
  // Absent ones are skipped without a placeholder. Lon0 alone has 'o' as its second letter, which
  // selects E/W over N/S.
  for (const char* extra : {"Lon0", "LatTs", "LatA", "LatB"}) {
    const pugi::xml_attribute a = area.attribute(extra);
    if (!a) continue;
    const auto degrees =
        Coordinate(a.value(), extra[1] == 'o' ? "E" : "N", extra[1] == 'o' ? "W" : "S");
    if (!degrees) return std::string(extra) + "=\"" + a.value() + "\" is not in degrees";
    text += "," + DegreesText(*degrees);
  }
  // The projection's name is not checked here; ParseChartArea judges it together with the values.
  const geo::ChartAreaResult parsed = geo::ParseChartArea(text);
  if (!parsed.area) return "Projection=\"" + projection + "\": " + parsed.error;
  out = parsed.area;
  return std::nullopt;
}

// Keeps messages short: 14 names show the first 12, then ", ... (14 in all)".
std::string Listed(const std::vector<std::string>& names) {
  constexpr size_t kShown = 12;
  std::string text;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > kShown) text += ", ... (" + std::to_string(names.size()) + " in all)";
  return text;
}

std::string KhzText(double khz) {
  std::ostringstream s;
  s << khz;
  return s.str();
}

// The line of the text that the byte at `offset` is on, from 1.
int LineAt(const std::string& text, ptrdiff_t offset) {
  const auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, std::ssize(text));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// The charts of one Station element.
std::optional<ScheduleError> ReadStation(const pugi::xml_node& station, const std::string& text,
                                         const std::string& name,
                                         std::optional<double> frequencyKhz,
                                         FaxSchedule& schedule) {
  schedule.station = station.attribute("Name").value();
  const std::string where = name + ": station " + schedule.station;
  struct Area {
    std::string name;
    std::string description;
    std::optional<geo::ChartArea> map;
  };
  std::vector<Area> areas;
  // Areas are read before the groups because they may follow them in the file, and each Map needs
  // its Area at hand. A malformed Area fails the station even if no Map uses it.
  for (const pugi::xml_node& a : station.children("Area")) {
    Area area{Trimmed(a.attribute("Name").value()), Trimmed(a.attribute("Description").value()),
              std::nullopt};
    if (auto e = ReadMapArea(a, area.map)) {
      return ScheduleError{ScheduleError::Kind::File,
                           where + ": the Area on line " +
                               std::to_string(LineAt(text, a.offset_debug())) + ": " + *e};
    }
    areas.push_back(std::move(area));
  }
  std::vector<double> all;
  for (const pugi::xml_node& group : station.children("Frequency")) {
    const auto khz = Frequencies(group.attribute("khz").value());
    if (!khz) {
      return ScheduleError{ScheduleError::Kind::File, where + ": Frequency khz=\"" +
                                                          group.attribute("khz").value() +
                                                          "\" is not a list of frequencies in kHz"};
    }
    // Collected from every group, also those skipped below, to list the choices when nothing
    // matches.
    all.insert(all.end(), khz->begin(), khz->end());
    double heard = khz->front();
    if (frequencyKhz) {
      const auto it = std::find_if(khz->begin(), khz->end(), [&](double f) {
        // Asking for 7880.04 finds 7880; the chart then takes the schedule's figure, not the one
        // asked for.
        return std::abs(f - *frequencyKhz) < kSameFrequencyKhz;
      });
      // Leaves before the group's Maps are read, so a malformed Map there raises no error.
      if (it == khz->end()) continue;
      heard = *it;
    }
    for (const pugi::xml_node& map : group.children("Map")) {
      ScheduledChart chart;
      if (auto e = ReadMap(map, chart)) {
        return ScheduleError{ScheduleError::Kind::File,
                             where + ": the Map on line " +
                                 std::to_string(LineAt(text, map.offset_debug())) + ": " + *e};
      }
      // Of areas sharing a name the first counts. A chart whose Area is not found keeps the name
      // as its text and has no map place.
      const auto area = std::find_if(areas.begin(), areas.end(),
                                     [&](const Area& a) { return a.name == chart.area; });
      if (area != areas.end()) {
        chart.mapArea = area->map;
        if (!area->description.empty()) chart.area = area->description;
      }
      // Rounded, since a product just below a whole number of hertz would lose one if cut off:
      // 13882.5 kHz is 13882500 Hz.
      chart.frequencyHz = std::llround(heard * 1000);
      schedule.charts.push_back(chart);
    }
  }
  // With a frequency asked for, an empty result is put down to the choice; without one, the file
  // itself is at fault.
  if (frequencyKhz && schedule.charts.empty()) {
    std::vector<std::string> listed;
    for (double f : all) listed.push_back(KhzText(f));
    return ScheduleError{ScheduleError::Kind::Choice,
                         where + " sends no chart on " + KhzText(*frequencyKhz) +
                             " kHz; its frequencies: " + Listed(listed)};
  }
  if (schedule.charts.empty()) return FileError(where, "no Map in any Frequency");
  // Stable, so charts sent at the same minute keep the file's order.
  std::stable_sort(schedule.charts.begin(), schedule.charts.end(),
                   [](const ScheduledChart& a, const ScheduledChart& b) {
                     return a.minuteOfDay < b.minuteOfDay;
                   });
  return std::nullopt;
}

}  // namespace

std::optional<ScheduleError> ParseFaxSchedule(const std::string& text, const std::string& name,
                                              const std::string& station,
                                              std::optional<double> frequencyKhz,
                                              FaxSchedule& schedule) {
  // Owns the nodes that ReadStation walks, so it must outlive that call; what goes into the
  // schedule is copied into strings.
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    return FileError(name, std::string("not XML: ") + parsed.description() + " on line " +
                               std::to_string(LineAt(text, parsed.offset)));
  }
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != kRoot) {
    return FileError(name, "not a weather fax schedule (its root is <" + std::string(root.name()) +
                               ">, not <" + kRoot + ">)");
  }
  std::vector<std::string> names;
  for (const pugi::xml_node& s : root.children("Station")) {
    const std::string n = s.attribute("Name").value();
    if (station.empty() || SameName(n, station)) {
      // The first match decides, even if it fails; a later station of the same name is not tried.
      return ReadStation(s, text, name, frequencyKhz, schedule);
    }
    names.push_back(n);
  }
  // With an empty `station` this is reached only when the root has no Station element.
  return ScheduleError{ScheduleError::Kind::Choice,
                       name + " has no station '" + station + "'" +
                           (names.empty() ? "" : "; its stations: " + Listed(names))};
}

std::optional<ScheduleError> ReadFaxSchedule(const std::string& path, const std::string& station,
                                             std::optional<double> frequencyKhz,
                                             FaxSchedule& schedule) {
  std::error_code ignored;
  // An ifstream opens a folder without complaint on Linux.
  if (std::filesystem::is_directory(path, ignored)) return FileError(path, std::strerror(EISDIR));
  std::ifstream file(path, std::ios::binary);
  if (!file) return FileError(path, std::strerror(errno));
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return FileError(path, "cannot be read");
  return ParseFaxSchedule(text, path, station, frequencyKhz, schedule);
}

std::string ChartTitle(const ScheduledChart& chart) {
  if (chart.valid.empty()) return chart.contents;
  return chart.contents + " " + chart.valid + "Z";
}

}  // namespace tolma::acquisition
