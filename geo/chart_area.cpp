/*
 * Turns a projection name, a colon and comma-separated numbers into a PROJ definition and the
 * chart's two corners. The name is checked first, then how many numbers there are, then their
 * ranges; the first check to fail gives a message and no area. The later steps index the numbers
 * directly and rely on those checks.
 */
#include "geo/chart_area.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tolma::geo {
namespace {

constexpr std::string_view kProjections = "mercator, polar-stereographic, lambert";

// One bad field refuses the whole list. An empty field counts as bad, so "1,,2" and a trailing
// comma fail, and so does anything from_chars leaves unread, such as the N of "5N" or a leading
// space.
std::optional<std::vector<double>> Numbers(std::string_view text) {
  std::vector<double> numbers;
  while (true) {
    const auto comma = text.find(',');
    const std::string_view field = text.substr(0, comma);
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
        !std::isfinite(value)) {
      return std::nullopt;
    }
    numbers.push_back(value);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

// Gives the shortest text that reads back as the same double, with a decimal point in any locale.
std::string Degrees(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

ChartAreaResult Refused(std::string why) {
  return {std::nullopt, std::move(why)};
}

}  // namespace

ChartAreaResult ParseChartArea(std::string_view text) {
  const auto colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const bool mercator = name == "mercator", polar = name == "polar-stereographic",
             lambert = name == "lambert";
  if (!mercator && !polar && !lambert) {
    return Refused("'" + std::string(name) + "' is not a projection (" + std::string(kProjections) +
                   ")");
  }
  const auto numbers =
      colon == std::string_view::npos ? std::nullopt : Numbers(text.substr(colon + 1));
  const size_t wanted = mercator ? 4 : lambert ? 7 : 5;
  if (!numbers || numbers->size() < wanted || numbers->size() > (polar ? 6u : wanted)) {
    return Refused(std::string(name) + " needs " +
                   (mercator ? "LAT1,LON1,LAT2,LON2"
                    : polar  ? "LAT1,LON1,LAT2,LON2,LON0[,LATTS]"
                             : "LAT1,LON1,LAT2,LON2,LON0,LAT_A,LAT_B"));
  }
  const std::vector<double>& n = *numbers;
  for (int i = 0; i < 4; i += 2) {
    if (std::fabs(n[i]) > 90 || std::fabs(n[i + 1]) > 360)
      return Refused("a corner is not on the Earth");
  }
  ChartArea area{{}, n[0], n[1], n[2], n[3]};
  if (mercator) {
    if (std::fabs(n[0]) >= 89 || std::fabs(n[2]) >= 89)
      return Refused("Mercator cannot reach the poles");
    // A left corner east of the right one spans 180 degrees (a Pacific
    // chart): the central meridian goes to the middle so the chart is whole.
    const double centre = n[1] > n[3] ? std::remainder((n[1] + n[3] + 360) / 2, 360.0) : 0;
    // With the left corner at 120 and the right at -100, centre is (120 - 100 + 360) / 2 = 190,
    // which the remainder brings to -170.
    area.projection = "+proj=merc +lon_0=" + Degrees(centre) + " +datum=WGS84 +units=m +no_defs";
  } else if (polar) {
    // The sum decides for corners on both sides of the equator: 70 and -10 give the north pole. A
    // sum of exactly 0 gives the south.
    const bool north = n[0] + n[2] > 0;
    area.projection = std::string("+proj=stere +lat_0=") + (north ? "90" : "-90") +
                      " +lat_ts=" + Degrees(n.size() > 5 ? n[5] : (north ? 60 : -60)) +
                      " +lon_0=" + Degrees(n[4]) + " +datum=WGS84 +units=m +no_defs";
  } else {
    // lat_0 only sets where northings count from, so the midpoint of the parallels does not change
    // the chart's shape.
    area.projection = "+proj=lcc +lat_1=" + Degrees(n[5]) + " +lat_2=" + Degrees(n[6]) +
                      " +lat_0=" + Degrees((n[5] + n[6]) / 2) + " +lon_0=" + Degrees(n[4]) +
                      " +datum=WGS84 +units=m +no_defs";
  }
  return {area, {}};
}

}  // namespace tolma::geo
