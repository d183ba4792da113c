#include "geo/chart_origin.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tolma::geo {
namespace {

// A phasing line is one level but for a pulse of 2 to 10 % of the line, and
// the pulses of at least this many lines in a row end in the same place.
constexpr double kShortestPulse = 0.02;
constexpr double kLongestPulse = 0.10;
constexpr int kFewestPhasingRows = 5;
constexpr int kPulseWobble = 3;
// Junk rows a decoder may show before the phasing.
constexpr int kRowsBeforePhasing = 4;

bool Light(const picture::RgbPicture& p, int x, int y) {
  const uint8_t* q =
      p.rgb.data() +
      (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 3;
  return q[0] * 30 + q[1] * 59 + q[2] * 11 >= 128 * 100;
}

// Where the line starts in a phasing row, if the row is one.
std::optional<int> LineStartOfRow(const picture::RgbPicture& p, int y) {
  const int w = p.width;
  int light = 0;
  for (int x = 0; x < w; ++x) light += Light(p, x, y) ? 1 : 0;
  const bool darkGround = light < w / 2;
  const int pulse = darkGround ? light : w - light;
  if (pulse < kShortestPulse * w || pulse > kLongestPulse * w) return std::nullopt;
  // The pulse as one run, perhaps across the row's ends: it starts where the
  // ground gives way to it.
  int start = -1;
  for (int x = 0; x < w; ++x) {
    const bool inPulse = Light(p, x, y) == darkGround;
    const bool before = Light(p, (x + w - 1) % w, y) == darkGround;
    if (inPulse && !before) {
      if (start >= 0) return std::nullopt;  // two pulses: not phasing
      start = x;
    }
  }
  if (start < 0) return std::nullopt;
  // Black phasing's white pulse ends at the line start; white phasing's black
  // pulse begins it.
  return darkGround ? (start + pulse) % w : start;
}

int CircularDistance(int a, int b, int w) {
  const int d = std::abs(a - b) % w;
  return std::min(d, w - d);
}

}  // namespace

ChartOrigin FindChartOrigin(const picture::RgbPicture& p) {
  ChartOrigin origin;
  if (p.width <= 0) return origin;
  std::vector<int> starts;
  int first = -1;
  for (int y = 0; y < p.height; ++y) {
    const auto start = LineStartOfRow(p, y);
    const bool continues = start && (starts.empty() || CircularDistance(*start, starts.back(),
                                                                        p.width) <= kPulseWobble);
    if (continues) {
      if (starts.empty()) first = y;
      starts.push_back(*start);
      continue;
    }
    if (static_cast<int>(starts.size()) >= kFewestPhasingRows) break;
    starts.clear();
    if (y >= kRowsBeforePhasing) return origin;
  }
  if (static_cast<int>(starts.size()) < kFewestPhasingRows || first > kRowsBeforePhasing)
    return origin;
  std::nth_element(starts.begin(), starts.begin() + static_cast<long>(starts.size() / 2),
                   starts.end());
  origin.found = true;
  origin.column = starts[starts.size() / 2];
  origin.row = first + static_cast<int>(starts.size());
  return origin;
}

picture::RgbPicture ChartFromOrigin(const picture::RgbPicture& shown, const ChartOrigin& origin) {
  if (!origin.found) return shown;
  picture::RgbPicture chart;
  chart.width = shown.width;
  chart.height = std::max(0, shown.height - origin.row);
  chart.rgb.resize(static_cast<size_t>(chart.width) * static_cast<size_t>(chart.height) * 3);
  for (int y = 0; y < chart.height; ++y) {
    for (int x = 0; x < chart.width; ++x) {
      const int from = (x + origin.column) % shown.width;
      const size_t to =
          (static_cast<size_t>(y) * static_cast<size_t>(chart.width) + static_cast<size_t>(x)) * 3;
      const size_t at = (static_cast<size_t>(y + origin.row) * static_cast<size_t>(shown.width) +
                         static_cast<size_t>(from)) *
                        3;
      std::copy_n(shown.rgb.begin() + static_cast<std::ptrdiff_t>(at), 3,
                  chart.rgb.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return chart;
}

}  // namespace tolma::geo
