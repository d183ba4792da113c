#include "geo/minute_markers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolma::geo {
namespace {

constexpr double kWordsPerLine = 2080;
// The space words of channel A and B, less a few at each side where the
// decoder's filters blur them into sync and image.
constexpr double kSpaceWords[2][2] = {{39 + 8, 86 - 8}, {1079 + 8, 1126 - 8}};
// A turned space line differs from the channel's usual space by this much.
constexpr double kTurnedLevel = 100;
// A marker is four lines at most (two black, two white); longer runs are
// something else.
constexpr double kMarkerSeconds = 2;
constexpr double kMinuteSeconds = 60;
// Half a minute off either whole minute is the same marker: moves near it
// are ambiguous and refused.
constexpr double kMaxShiftSeconds = 30;
constexpr double kLineSeconds = 0.5;

// The mean brightness of each row's columns x0..x1 (shown), in time order.
std::vector<double> SpaceLevels(const picture::RgbPicture& shown, const PictureLayout& layout,
                                int x0, int x1) {
  std::vector<double> levels(static_cast<size_t>(shown.height));
  for (int y = 0; y < shown.height; ++y) {
    double sum = 0;
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &shown.rgb[(static_cast<size_t>(y) * shown.width + x) * 3];
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
    const int line = layout.northToSouth ? y : shown.height - 1 - y;
    levels[static_cast<size_t>(line)] = sum / (x1 - x0);
  }
  return levels;
}

// Which lines' space turned from the channel's usual level, in time order;
// none when the picture does not show the channel's space.
std::optional<std::vector<bool>> TurnedLines(const picture::RgbPicture& shown,
                                             const PictureLayout& layout, int channel) {
  double columns[2];
  for (int k = 0; k < 2; ++k) {
    const double column = (kSpaceWords[channel][k] / kWordsPerLine - layout.lineStart) /
                          layout.lineLength * shown.width;
    columns[k] = layout.northToSouth ? column : shown.width - column;
  }
  const int x0 = static_cast<int>(std::ceil(std::min(columns[0], columns[1])));
  const int x1 = static_cast<int>(std::floor(std::max(columns[0], columns[1])));
  if (x0 < 0 || x1 > shown.width || x1 <= x0) return std::nullopt;
  const std::vector<double> levels = SpaceLevels(shown, layout, x0, x1);
  std::vector<double> sorted = levels;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double usual = sorted[sorted.size() / 2];
  std::vector<bool> turned(levels.size());
  for (size_t k = 0; k < levels.size(); ++k)
    turned[k] = std::fabs(levels[k] - usual) >= kTurnedLevel;
  return turned;
}

}  // namespace

MinuteMarkers FindMinuteMarkers(const picture::RgbPicture& shown, const PictureLayout& layout) {
  MinuteMarkers markers;
  if (shown.height < 3 || shown.width <= 0 || layout.lineLength <= 0 || layout.rowSeconds <= 0)
    return markers;
  const auto a = TurnedLines(shown, layout, 0);
  const auto b = TurnedLines(shown, layout, 1);
  if (!a || !b) return markers;
  markers.spaceShown = true;
  const auto longest = std::max<size_t>(1, static_cast<size_t>(kMarkerSeconds / layout.rowSeconds));
  const size_t n = a->size();
  // A run of turned lines in which both channels turned (a marker turns
  // black space white and white space black; a lost line turns only one),
  // not touching the picture's ends (a cut marker tells no time).
  for (size_t k = 0; k < n;) {
    if (!(*a)[k] && !(*b)[k]) {
      ++k;
      continue;
    }
    size_t end = k;
    bool inA = false, inB = false;
    while (end < n && ((*a)[end] || (*b)[end])) {
      inA = inA || (*a)[end];
      inB = inB || (*b)[end];
      ++end;
    }
    if (inA && inB && k > 0 && end < n && end - k <= longest)
      markers.lines.push_back(static_cast<int>(k));
    k = end;
  }
  return markers;
}

MinuteShift ShiftToMinuteMarkers(const MinuteMarkers& markers, const PictureLayout& layout) {
  MinuteShift shift;
  if (!markers.spaceShown) {
    shift.why = "the picture does not show the space views";
    return shift;
  }
  if (markers.lines.empty()) {
    shift.why = "no whole minute marker in the picture";
    return shift;
  }
  // One line's slack (or a row's, when rows hold several lines).
  const double slack = std::max(kLineSeconds, layout.rowSeconds) + 1e-6;
  char text[160];
  for (size_t k = 1; k < markers.lines.size(); ++k) {
    const double apart = (markers.lines[k] - markers.lines[k - 1]) * layout.rowSeconds;
    const double minutes = std::round(apart / kMinuteSeconds);
    if (minutes < 1 || std::fabs(apart - minutes * kMinuteSeconds) > slack) {
      std::snprintf(text, sizeof text,
                    "minute markers %.1f s apart (lines %d and %d), not whole minutes", apart,
                    markers.lines[k - 1], markers.lines[k]);
      shift.why = text;
      shift.contradicted = true;
      return shift;
    }
  }
  // Every marker against the minutes counted on from the first one's.
  const auto timeOf = [&](int line) { return layout.firstLineUnix + line * layout.rowSeconds; };
  const double first = timeOf(markers.lines.front());
  const double firstMinute = std::round(first / kMinuteSeconds) * kMinuteSeconds;
  double sum = 0;
  for (int line : markers.lines) {
    const double t = timeOf(line);
    sum += firstMinute + std::round((t - first) / kMinuteSeconds) * kMinuteSeconds - t;
  }
  const double seconds = sum / static_cast<double>(markers.lines.size());
  if (std::fabs(seconds) > kMaxShiftSeconds - slack) {
    std::snprintf(text, sizeof text,
                  "the minute markers would move the pass by %.1f s, half a minute: the start "
                  "time or the markers are not to be trusted",
                  seconds);
    shift.why = text;
    shift.contradicted = true;
    return shift;
  }
  shift.seconds = seconds;
  return shift;
}

}  // namespace tolma::geo
