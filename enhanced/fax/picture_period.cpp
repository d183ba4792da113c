#include "enhanced/fax/picture_period.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"

namespace tolma::enhanced::fax {
namespace {

constexpr double kBinSeconds = 0.004;
constexpr double kLowestLpm = 60;
constexpr double kHighestLpm = 360;
constexpr double kStandardLpm[] = {60, 90, 100, 120, 180, 240};
constexpr double kStandardTolerance = 0.015;
// Bins either side whose mean a bin is sharpened against.
constexpr int kSharpenBins = 3;
// Lines the span must hold at the period found.
constexpr double kLeastLines = 4;
// The lines repeat one another at least this well...
constexpr double kLeastCorrelation = 0.3;
// ...and this much better than at the lags a few bins either side, where a
// tone's alternation, seen through the bins, repeats as well. A chart's
// grid repeats further off.
constexpr double kLoneShare = 0.5;
constexpr int kPeakBins = 3;
constexpr int kLoneBins = 8;
constexpr double kFractionShare = 0.95;

}  // namespace

std::optional<PicturePeriod> FindPicturePeriod(const FaxLevels& history, double from, double to,
                                               double levelRate) {
  const double binPositions = std::max(1.0, std::round(kBinSeconds * levelRate));
  const int n = TruncInt32((to - from) / binPositions);
  const int shortest = TruncInt32(std::floor(60 / kHighestLpm * levelRate / binPositions));
  const int longest = TruncInt32(std::ceil(60 / kLowestLpm * levelRate / binPositions));
  if (n < 2 * kSharpenBins + 2 || n < longest + shortest || !history.Holds(from, to))
    return std::nullopt;
  std::vector<double> bins(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = from + i * binPositions;
    bins[static_cast<size_t>(i)] = MeanLevel(history, a, a + binPositions);
  }
  std::vector<double> sums(static_cast<size_t>(n) + 1, 0.0);
  for (int i = 0; i < n; ++i)
    sums[static_cast<size_t>(i) + 1] = sums[static_cast<size_t>(i)] + bins[static_cast<size_t>(i)];
  std::vector<double> x(static_cast<size_t>(n));
  std::vector<double> squares(static_cast<size_t>(n) + 1, 0.0);
  for (int i = 0; i < n; ++i) {
    const int a = std::max(0, i - kSharpenBins), b = std::min(n, i + kSharpenBins + 1);
    x[static_cast<size_t>(i)] =
        bins[static_cast<size_t>(i)] -
        (sums[static_cast<size_t>(b)] - sums[static_cast<size_t>(a)]) / (b - a);
    squares[static_cast<size_t>(i) + 1] =
        squares[static_cast<size_t>(i)] + x[static_cast<size_t>(i)] * x[static_cast<size_t>(i)];
  }
  const auto correlation = [&](int lag) {
    if (lag <= 0 || lag >= n) return 0.0;
    double c = 0;
    for (int i = 0; i + lag < n; ++i)
      c += x[static_cast<size_t>(i)] * x[static_cast<size_t>(i + lag)];
    const double e1 = squares[static_cast<size_t>(n - lag)];
    const double e2 = squares[static_cast<size_t>(n)] - squares[static_cast<size_t>(lag)];
    return e1 > 0 && e2 > 0 ? c / std::sqrt(e1 * e2) : 0.0;
  };
  const int reach = std::min(longest, n - shortest);
  std::vector<double> r(static_cast<size_t>(reach) + 2, 0.0);
  for (int lag = std::max(1, shortest / 2); lag <= reach + 1 && lag < n; ++lag)
    r[static_cast<size_t>(lag)] = correlation(lag);
  int best = shortest;
  for (int lag = shortest; lag <= reach; ++lag)
    if (r[static_cast<size_t>(lag)] > r[static_cast<size_t>(best)]) best = lag;
  // A lag a whole number of lines long repeats nearly as well as one line:
  // the shortest that does is the period.
  for (int d = 4; d >= 2; --d) {
    const int around = TruncInt32(std::round(static_cast<double>(best) / d));
    if (around - 1 < shortest) continue;
    int at = around;
    for (int lag = around - 1; lag <= around + 1; ++lag)
      if (r[static_cast<size_t>(lag)] > r[static_cast<size_t>(at)]) at = lag;
    if (r[static_cast<size_t>(at)] >= kFractionShare * r[static_cast<size_t>(best)]) {
      best = at;
      break;
    }
  }
  const double top = r[static_cast<size_t>(best)];
  if (!(top >= kLeastCorrelation)) return std::nullopt;
  for (int lag = best - kLoneBins; lag <= best + kLoneBins; ++lag) {
    if (std::abs(lag - best) <= kPeakBins) continue;
    if (correlation(lag) > kLoneShare * top) return std::nullopt;
  }
  const double left = r[static_cast<size_t>(best) - 1], right = r[static_cast<size_t>(best) + 1];
  const double curvature = left - 2 * top + right;
  const double offset = curvature < 0 ? std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5) : 0;
  PicturePeriod found;
  found.period = (best + offset) * binPositions;
  if (static_cast<double>(n) * binPositions < kLeastLines * found.period) return std::nullopt;
  found.lpm = 60 / (found.period / levelRate);
  for (double standard : kStandardLpm) {
    if (std::fabs(found.lpm / standard - 1) > kStandardTolerance) continue;
    found.lpm = standard;
    found.standard = true;
  }
  found.correlation = top;
  return found;
}

}  // namespace tolma::enhanced::fax
