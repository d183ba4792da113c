#include "enhanced/apt/noise_follower.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "enhanced/apt/apt_format.h"

namespace tolma::enhanced::apt {
namespace {

constexpr double kNoiseFollow = 1.0 / 8;
// Each word gains s times its difference from its neighbours' mean,
// s = kMostSharpening m / (n + m) with m = kSharpenNoise and n the noise
// variance.
constexpr double kMostSharpening = 1;
constexpr double kSharpenNoise = 0.002;
// Words that hold one level across a line: the space beside each picture
// and the telemetry column, less a few words at each end.
constexpr int kFlatMargin = 6;
constexpr std::array<int, 4> kFlatStarts = {kSyncWords, kTelemetryStart, kChannelWords + kSyncWords,
                                            kChannelWords + kTelemetryStart};
constexpr std::array<int, 4> kFlatWords = {kSpaceWords, kTelemetryWords, kSpaceWords,
                                           kTelemetryWords};

// x[w] + s (x[w] - (x[w - 1] + x[w + 1]) / 2) for every word but the two ends.
void SharpenWords(float s, std::span<float> levels) {
  if (levels.size() < 3) return;
  float previous = levels[0];
  for (size_t w = 1; w + 1 < levels.size(); ++w) {
    const float current = levels[w];
    levels[w] = current + s * (current - (previous + levels[w + 1]) / 2);
    previous = current;
  }
}

// The variance of the levels about their mean in each flat part of a line.
double FlatNoise(std::span<const float> levels) {
  double sum = 0;
  for (size_t part = 0; part < kFlatStarts.size(); ++part) {
    const auto first = static_cast<size_t>(kFlatStarts[part] + kFlatMargin);
    const auto count = static_cast<size_t>(kFlatWords[part] - 2 * kFlatMargin);
    double mean = 0, squares = 0;
    for (size_t w = first; w < first + count; ++w) mean += levels[w];
    mean /= static_cast<double>(count);
    for (size_t w = first; w < first + count; ++w)
      squares += (levels[w] - mean) * (levels[w] - mean);
    sum += squares / static_cast<double>(count - 1);
  }
  return sum / static_cast<double>(kFlatStarts.size());
}

// One line's noise into a running average that is -1 before any.
void FollowNoise(double noise, double& average) {
  average = average < 0 ? noise : average + (noise - average) * kNoiseFollow;
}

}  // namespace

void NoiseFollower::Reset() {
  noise_ = sharpenedNoise_ = -1;
}

void NoiseFollower::Sharpen(std::span<float> levels, int received) {
  const bool whole = received == kWordsPerLine && levels.size() == kWordsPerLine;
  if (whole) FollowNoise(FlatNoise(levels), noise_);
  // Nothing is sharpened before a whole line has measured the noise.
  const double sharpening =
      noise_ < 0 ? 0.0 : kMostSharpening * kSharpenNoise / (noise_ + kSharpenNoise);
  SharpenWords(static_cast<float>(sharpening), levels.first(static_cast<size_t>(received)));
  // The smoothing weighs the noise as sharpened.
  if (whole) FollowNoise(FlatNoise(levels), sharpenedNoise_);
}

double NoiseFollower::SharpenedNoise() const {
  return std::max(sharpenedNoise_, 0.0);
}

}  // namespace tolma::enhanced::apt
