#include "enhanced/fax/quiet_band.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tolma::enhanced::fax {
namespace {

// A mark: its pulse this share of the line, the white after it half as
// wide, this much darker than it.
constexpr double kPulseShare = 0.05;
constexpr double kMarkContrast = 0.5;
// Activity is smoothed over this many columns either side, so the noise of
// single columns does not break a band.
constexpr int kSmoothColumns = 4;
// Columns up to this many times the quietest are quiet; the noise floor is
// read off this share of the quietest columns.
constexpr double kQuietFactor = 2;
constexpr double kFloorShare = 0.05;
// Lines that stay: columns darker than halfway from the picture's usual
// level to its darkest, in the lines folded. Between two of them a band at
// least this share of the line wide is a gap (a double line is none).
constexpr double kLeastMarginShare = 0.004;
// Lines that stay are this much darker than the picture's usual level.
constexpr double kLeastLineDepth = 0.3;

double At(const std::vector<double>& v, int k) {
  const int n = static_cast<int>(v.size());
  return v[static_cast<size_t>(((k % n) + n) % n)];
}

}  // namespace

int MarkColumn(const FoldedLines& folded) {
  const int n = static_cast<int>(folded.level.size());
  const int pulse = std::max(2, static_cast<int>(std::lround(kPulseShare * n)));
  const int gap = std::max(1, pulse / 2);
  double pulseSum = 0, gapSum = 0;
  for (int k = 0; k < pulse; ++k) pulseSum += At(folded.level, k);
  for (int k = pulse; k < pulse + gap; ++k) gapSum += At(folded.level, k);
  int best = -1;
  double bestContrast = kMarkContrast;
  for (int start = 0; start < n; ++start) {
    const double contrast = gapSum / gap - pulseSum / pulse;
    if (contrast > bestContrast) {
      bestContrast = contrast;
      best = start;
    }
    pulseSum += At(folded.level, start + pulse) - At(folded.level, start);
    gapSum += At(folded.level, start + pulse + gap) - At(folded.level, start + pulse);
  }
  return best;
}

int QuietBandMiddle(const FoldedLines& folded) {
  const int n = static_cast<int>(folded.level.size());
  if (n == 0) return 0;
  // A frame's two sides, or a grid: the narrowest gap between lines that
  // stay is the margin between the frame's sides.
  std::vector<double> sorted = folded.level;
  std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.end());
  const double usual = sorted[static_cast<size_t>(n / 2)];
  const double darkest = *std::min_element(folded.level.begin(), folded.level.end());
  const double dark = (usual + darkest) / 2;
  const int leastWidth = std::max(1, static_cast<int>(kLeastMarginShare * n));
  int from = 0;
  while (from < n && At(folded.level, from) > dark) ++from;
  if (from < n && usual - darkest >= kLeastLineDepth) {
    int narrowest = n, middle = -1;
    for (int k = from; k < from + n;) {
      if (At(folded.level, k) <= dark) {
        ++k;
        continue;
      }
      int end = k;
      while (end < from + n && At(folded.level, end) > dark) ++end;
      if (end - k >= leastWidth && end - k < narrowest) {
        narrowest = end - k;
        middle = (k + narrowest / 2) % n;
      }
      k = end;
    }
    if (middle >= 0) return middle;
  }
  return WidestQuietMiddle(folded.activity);
}

int WidestQuietMiddle(const std::vector<double>& activity) {
  const int n = static_cast<int>(activity.size());
  if (n == 0) return 0;
  std::vector<double> smooth(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    double sum = 0;
    for (int j = -kSmoothColumns; j <= kSmoothColumns; ++j) sum += At(activity, k + j);
    smooth[static_cast<size_t>(k)] = sum / (2 * kSmoothColumns + 1);
  }
  std::vector<double> sorted = smooth;
  const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(kFloorShare * (n - 1));
  std::nth_element(sorted.begin(), at, sorted.end());
  const double limit = kQuietFactor * *at;
  int best = 0, bestEnd = 0, run = 0;
  for (int k = 0; k < 2 * n; ++k) {
    run = At(smooth, k) <= limit ? std::min(run + 1, n) : 0;
    if (run > best) {
      best = run;
      bestEnd = k;
    }
  }
  return ((bestEnd - best / 2) % n + n) % n;
}

}  // namespace tolma::enhanced::fax
