#include "enhanced/fax/picture_clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tolma::enhanced::fax {
namespace {

// A line is sharpened by taking off the mean of this many pixels on either
// side: a thin line or an edge stays, shading and smooth texture go.
constexpr int kSharpenReach = 4;
// Beyond the bound the sum is kept this many pixels wider, so a broad peak
// shows itself as broad.
constexpr double kSharpnessPixels = 3;
// Residual lags are summed at this spacing, pixels.
constexpr double kBin = 0.25;
// A reading needs this many pairs, a summed peak this high in mean
// correlation, and the sum this far below it kSharpnessPixels on either side.
constexpr int kLeastPairs = 16;
constexpr double kLeastCorrelation = 0.05;
constexpr double kFlankShare = 0.5;
// However much of one pair's peak carries into the next, the pairs count
// for at least a twentieth of their number.
constexpr double kMostCarried = 0.9;
// A line that varies less than this carries nothing to correlate.
constexpr double kLeastEnergy = 1e-4;

// Between whole lags the correlation is a cubic through the four around, so
// its peak does not lean toward the nearest whole lag.
double Between(const std::vector<double>& c, double k) {
  const double below = std::floor(k);
  const auto at = static_cast<ptrdiff_t>(below);
  if (at < 1 || at + 2 >= static_cast<ptrdiff_t>(c.size())) return 0;
  const double t = k - below;
  const double p0 = c[static_cast<size_t>(at - 1)], p1 = c[static_cast<size_t>(at)];
  const double p2 = c[static_cast<size_t>(at + 1)], p3 = c[static_cast<size_t>(at + 2)];
  return p1 +
         0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

// The peak of three equally spaced values, as a fraction of the spacing
// from the middle one.
double ParabolicPeak(double left, double middle, double right) {
  const double curvature = left - 2 * middle + right;
  if (!(curvature < 0)) return 0;
  return std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5);
}

}  // namespace

void PictureClock::Reset(const PictureClockDesign& design) {
  design_ = design;
  step_ = design.period / std::max(design.pixels, 1);
  const double boundPixels = design.distance * design.bound / step_;
  span_ = boundPixels + kSharpnessPixels;
  // A pair's lag is its residual plus how far the clock it was placed by
  // has turned, which stays within the bound too.
  reach_ = static_cast<int>(std::ceil(span_ + boundPixels)) + 2;
  const size_t pixels = static_cast<size_t>(std::max(design.pixels, 0));
  const size_t distance = static_cast<size_t>(std::max(design.distance, 0));
  profiles_.assign(pixels * distance, 0.0f);
  lines_.assign(distance, Line{});
  sums_.assign(pixels + 1, 0.0);
  sharpened_.assign(pixels, 0.0f);
  correlation_.assign(static_cast<size_t>(2 * reach_ + 1), 0.0);
  summed_.assign(static_cast<size_t>(2 * std::ceil(span_ / kBin) + 1), 0.0);
  pairs_ = 0;
  peakSum_ = peakSquares_ = peakLagged_ = lastPeak_ = 0;
}

double PictureClock::LagOf(size_t bin) const {
  return (static_cast<double>(bin) - static_cast<double>(summed_.size() / 2)) * kBin;
}

void PictureClock::Add(int64_t line, const float* levels, double start) {
  const int n = design_.pixels;
  if (n <= 2 * kSharpenReach + 1 || design_.distance < 1 || line < 0) return;
  for (int i = 0; i < n; ++i)
    sums_[static_cast<size_t>(i) + 1] = sums_[static_cast<size_t>(i)] + levels[i];
  double energy = 0;
  for (int i = 0; i < n; ++i) {
    const int a = std::max(0, i - kSharpenReach);
    const int b = std::min(n, i + kSharpenReach + 1);
    const double mean = (sums_[static_cast<size_t>(b)] - sums_[static_cast<size_t>(a)]) / (b - a);
    const double q = levels[i] - mean;
    sharpened_[static_cast<size_t>(i)] = static_cast<float>(q);
    energy += q * q;
  }
  const size_t slot = static_cast<size_t>(line % design_.distance);
  Line& earlier = lines_[slot];
  float* profile = profiles_.data() + slot * static_cast<size_t>(n);
  if (!(energy > kLeastEnergy * n)) {
    earlier.line = -1;
    return;
  }
  const double scale = 1 / std::sqrt(energy);
  for (float& q : sharpened_) q = static_cast<float>(q * scale);
  if (earlier.line == line - design_.distance) Pair(profile, start - earlier.start);
  std::copy(sharpened_.begin(), sharpened_.end(), profile);
  earlier = {line, start};
}

void PictureClock::Pair(const float* earlier, double apart) {
  const int n = design_.pixels;
  // Line m's level i is the earlier line's level i + k.
  for (int k = -reach_; k <= reach_; ++k) {
    const int from = std::max(0, -k);
    const int to = std::min(n, n - k);
    double c = 0;
    for (int i = from; i < to; ++i)
      c += static_cast<double>(sharpened_[static_cast<size_t>(i)]) * earlier[i + k];
    correlation_[static_cast<size_t>(k + reach_)] = c;
  }
  // At a period off the reference by u pixels over the distance the pair
  // shows lag d - u, d what the clock it was placed by turned.
  const double d = (apart - design_.distance * design_.period) / step_;
  size_t best = 0;
  double bestValue = -2;
  for (size_t bin = 0; bin < summed_.size(); ++bin) {
    const double c = Between(correlation_, d - LagOf(bin) + reach_);
    summed_[bin] += c;
    if (c > bestValue) {
      bestValue = c;
      best = bin;
    }
  }
  const double peak = LagOf(best);
  if (pairs_ > 0) peakLagged_ += peak * lastPeak_;
  lastPeak_ = peak;
  ++pairs_;
  peakSum_ += peak;
  peakSquares_ += peak * peak;
}

std::optional<PictureClock::Reading> PictureClock::Period() const {
  if (pairs_ < kLeastPairs || summed_.size() < 3) return std::nullopt;
  const size_t best =
      static_cast<size_t>(std::max_element(summed_.begin(), summed_.end()) - summed_.begin());
  const double top = summed_[best];
  const double boundPixels = span_ - kSharpnessPixels;
  const size_t flank = static_cast<size_t>(std::lround(kSharpnessPixels / kBin));
  if (best < flank || best + flank >= summed_.size()) return std::nullopt;
  if (std::fabs(LagOf(best)) > boundPixels) return std::nullopt;
  if (!(top >= kLeastCorrelation * pairs_)) return std::nullopt;
  if (summed_[best - flank] > kFlankShare * top || summed_[best + flank] > kFlankShare * top)
    return std::nullopt;
  const double lag = LagOf(best) + kBin * ParabolicPeak(summed_[best - 1], top, summed_[best + 1]);
  // Pairs next to each other share their fades: the error of the mean
  // widens as much as one pair's peak carries into the next.
  const double mean = peakSum_ / pairs_;
  const double variance = std::max(0.0, peakSquares_ / pairs_ - mean * mean);
  const double carried =
      variance > 0
          ? std::clamp((peakLagged_ / (pairs_ - 1) - mean * mean) / variance, 0.0, kMostCarried)
          : 0;
  const double perPixel = step_ / design_.distance;
  return Reading{design_.period + lag * perPixel,
                 std::sqrt(variance / pairs_ * (1 + carried) / (1 - carried)) * perPixel, pairs_,
                 top / pairs_};
}

}  // namespace tolma::enhanced::fax
