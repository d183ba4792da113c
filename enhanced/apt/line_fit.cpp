/*
 * Estimates where a line starts, and how long lines are, by weighted least squares over the good
 * measurements near it. The sums are gathered twice, the first fit serving to screen the starts
 * that enter the second.
 */
#include "enhanced/apt/line_fit.h"

#include <algorithm>
#include <cmath>

namespace tolma::enhanced::apt {
namespace {

// Starts further off the first fit than this are taken for false peaks.
constexpr double kOutlierSamples = 3;

struct Sums {
  double w = 0, x = 0, y = 0, xx = 0, xy = 0, white = 0, black = 0;
  int count = 0;
};

// Dividing by radius + 1 keeps a line at the full radius above zero weight. For radius 3, distance
// 2 gives u = 0.5 and a weight of about 0.67.
double Weight(int64_t distance, int radius) {
  const double u = std::min(1.0, static_cast<double>(std::abs(distance)) / (radius + 1));
  const double v = 1 - u * u * u;
  return v * v * v;
}

std::optional<LineFit> Solve(const Sums& s) {
  if (s.count < 2) return std::nullopt;
  const double mx = s.x / s.w, my = s.y / s.w;
  const double sxx = s.xx / s.w - mx * mx;
  if (!(sxx > 1e-9)) return std::nullopt;
  const double slope = (s.xy / s.w - mx * my) / sxx;
  // Positions are counted from the wanted line, so the intercept is that line's own start.
  return LineFit{my - slope * mx, slope, s.white / s.w, s.black / s.w};
}

}  // namespace

std::optional<LineFit> FitLines(const LineRecord& record, int64_t line, int64_t first, int64_t last,
                                int radius) {
  const int64_t from = std::max(first, line - radius);
  const int64_t to = std::min(last, line + radius);
  std::optional<LineFit> fit;
  for (int pass = 0; pass < 2; ++pass) {
    Sums s;
    for (int64_t j = from; j <= to; ++j) {
      const LineMeasurement& m = record[j];
      if (!m.good) continue;
      const auto x = static_cast<double>(j - line);
      if (fit && std::abs(m.start - (fit->start + fit->period * x)) > kOutlierSamples) continue;
      const double w = Weight(j - line, radius);
      s.w += w;
      s.x += w * x;
      s.y += w * m.start;
      s.xx += w * x * x;
      s.xy += w * x * m.start;
      s.white += w * m.white;
      s.black += w * m.black;
      ++s.count;
    }
    const std::optional<LineFit> next = Solve(s);
    // If the screening leaves too few lines, the first pass's fit stands.
    if (!next) return fit;
    fit = next;
  }
  return fit;
}

}  // namespace tolma::enhanced::apt
