#include "enhanced/fax/picture_period.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "enhanced/fax/fax_rates.h"

namespace tolma::enhanced::fax {
namespace {

// Bins of four milliseconds still show a chart's thin lines, and keep the
// correlation over every lag cheap.
constexpr double kBinSeconds = 0.004;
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
// A fax tone keeps its power along the line; an AM subcarrier (an APT
// pass) carries its picture in it. The spread of the middle four-fifths of
// the bins' power folded at the period, against its median, stays below
// this for fax.
constexpr double kMostPowerSpread = 0.5;

double PowerSpread(std::vector<double> power) {
  std::sort(power.begin(), power.end());
  const size_t n = power.size();
  const double median = power[n / 2];
  return median > 0 ? (power[n - 1 - n / 10] - power[n / 10]) / median : 0;
}

}  // namespace

PicturePeriod PeriodOf(double positions, double levelRate) {
  PicturePeriod p;
  p.period = positions;
  p.lpm = 60 / (positions / levelRate);
  for (double standard : kStandardLpm) {
    if (std::fabs(p.lpm / standard - 1) > kStandardTolerance) continue;
    p.lpm = standard;
    p.standard = true;
  }
  return p;
}

std::optional<PicturePeriod> FindPicturePeriod(const FaxLevels& history, double from, double to,
                                               double levelRate) {
  const double binPositions = std::max(1.0, std::round(kBinSeconds * levelRate));
  const int n = TruncInt32((to - from) / binPositions);
  const int shortest = TruncInt32(std::floor(60 / kHighestLpm * levelRate / binPositions));
  const int longest = TruncInt32(std::ceil(60 / kLowestLpm * levelRate / binPositions));
  if (n < 2 * kSharpenBins + 2 || n < longest + shortest || !history.Holds(from, to))
    return std::nullopt;
  std::vector<double> bins(static_cast<size_t>(n)), power(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = from + i * binPositions;
    bins[static_cast<size_t>(i)] = MeanLevel(history, a, a + binPositions);
    power[static_cast<size_t>(i)] = MeanPower(history, a, a + binPositions);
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
  PicturePeriod found = PeriodOf((best + offset) * binPositions, levelRate);
  if (static_cast<double>(n) * binPositions < kLeastLines * found.period) return std::nullopt;
  found.correlation = top;
  const int columns = std::max(1, TruncInt32(found.period / binPositions));
  std::vector<double> folded(static_cast<size_t>(columns), 0.0);
  std::vector<int> counts(static_cast<size_t>(columns), 0);
  for (int i = 0; i < n; ++i) {
    const double phase = std::fmod(i * binPositions, found.period) / found.period;
    const size_t c = static_cast<size_t>(std::min(columns - 1, TruncInt32(phase * columns)));
    folded[c] += power[static_cast<size_t>(i)];
    ++counts[c];
  }
  for (size_t c = 0; c < folded.size(); ++c) folded[c] /= std::max(1, counts[c]);
  if (PowerSpread(folded) > kMostPowerSpread) return std::nullopt;
  return found;
}

}  // namespace tolma::enhanced::fax
