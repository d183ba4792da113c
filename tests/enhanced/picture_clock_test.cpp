// The line period read from a picture's vertical structure: lines whose
// content drifts across the line at a known rate, as a clock that is off
// places them.
#include "enhanced/fax/picture_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace tolma::enhanced::fax {
namespace {

constexpr int kPixels = 900;
constexpr double kPeriod = 1000;  // positions a line, the reference
constexpr double kBound = 0.05;   // 50 ppm
constexpr int kDistance = 64;
constexpr int kLines = 300;

enum class Content { Chart, Texture, Noise };

// What a line shows at column x (pixels, fractional) of line n.
double Level(Content content, double x, int n) {
  switch (content) {
    case Content::Chart: {
      // A frame, a grid every 90 columns and a slow curve: thin dark lines on white.
      double v = 1;
      for (double at : {6.0, 890.0}) v -= std::exp(-0.5 * std::pow((x - at) / 1.2, 2));
      const double grid = std::fmod(x + 900, 90.0) - 45;
      v -= 0.8 * std::exp(-0.5 * std::pow(grid / 1.0, 2));
      const double curve = 300 + 120 * std::sin(n / 40.0);
      v -= 0.8 * std::exp(-0.5 * std::pow((x - curve) / 1.5, 2));
      return v;
    }
    case Content::Texture:
      // Smooth shapes that lean, as the quality table's picture does.
      return 0.5 + 0.3 * std::sin(x / 41 + n / 23.0) + 0.2 * std::sin(x / 13 - n / 9.0);
    case Content::Noise:
      return 0.5;
  }
  return 0;
}

struct Case {
  std::string name;
  Content content;
  double ppm;     // how far the lines' true period is from the reference
  double wander;  // pixels: the content moves this much at random, slowly
  double noise;   // level noise
  bool expectReading;
};

PictureClock::Reading ReadLines(const Case& c, bool& found) {
  PictureClock clock;
  clock.Reset({.pixels = kPixels, .distance = kDistance, .period = kPeriod, .bound = kBound});
  const double step = kPeriod / kPixels;
  const double truePeriod = kPeriod * (1 + c.ppm * 1e-6);
  std::mt19937_64 rng(7);
  std::normal_distribution<double> gauss(0, 1);
  std::vector<float> levels(kPixels);
  double drift = 0;
  for (int n = 0; n < kLines; ++n) {
    drift = 0.5 * drift + c.wander * 0.87 * gauss(rng);
    // The line is taken from the reference grid; its content lies where the
    // true period put it.
    const double start = n * kPeriod;
    const double shift = (start - n * truePeriod) / step + drift;
    for (int i = 0; i < kPixels; ++i)
      levels[static_cast<size_t>(i)] =
          static_cast<float>(Level(c.content, i + shift, n) + c.noise * gauss(rng));
    clock.Add(n, levels.data(), start);
  }
  const std::optional<PictureClock::Reading> reading = clock.Period();
  found = reading.has_value();
  return reading.value_or(PictureClock::Reading{});
}

TEST(PictureClock, ReadsThePeriodOfAChartAndNothingFromWhatHasNoVerticalStructure) {
  const std::vector<Case> cases = {
      {"chart, +20 ppm", Content::Chart, 20, 0, 0.1, true},
      {"chart, -35 ppm", Content::Chart, -35, 0, 0.1, true},
      {"chart, on the reference", Content::Chart, 0, 0, 0.1, true},
      {"chart in deep noise, +20 ppm", Content::Chart, 20, 0, 0.3, true},
      {"chart whose lines wander by a pixel, -20 ppm", Content::Chart, -20, 1, 0.1, true},
      {"chart off by more than the bound", Content::Chart, 120, 0, 0.1, false},
      {"smooth texture", Content::Texture, 0, 0, 0.05, false},
      {"noise", Content::Noise, 0, 0, 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool found = false;
    const PictureClock::Reading r = ReadLines(c, found);
    ASSERT_EQ(found, c.expectReading);
    if (!found) continue;
    const double ppm = (r.period / kPeriod - 1) * 1e6;
    EXPECT_NEAR(ppm, c.ppm, c.wander > 0 ? 4 : 1);
    // The spread it gives covers its error.
    EXPECT_LE(std::fabs(ppm - c.ppm), 3 * r.spread / kPeriod * 1e6 + 0.5);
    EXPECT_GT(r.spread, 0);
  }
}

TEST(PictureClock, PairsTakenByATurningClockReadTheSamePeriod) {
  // The clock the lines were taken by turns half-way (as the receiver's does
  // once the picture has been read): the pairs across the turn read the
  // same period as before it.
  PictureClock clock;
  clock.Reset({.pixels = kPixels, .distance = kDistance, .period = kPeriod, .bound = kBound});
  const double step = kPeriod / kPixels;
  const double truePeriod = kPeriod * (1 + 25e-6);
  std::vector<float> levels(kPixels);
  double start = 0;
  for (int n = 0; n < kLines; ++n) {
    const double shift = (start - n * truePeriod) / step;
    for (int i = 0; i < kPixels; ++i)
      levels[static_cast<size_t>(i)] = static_cast<float>(Level(Content::Chart, i + shift, n));
    clock.Add(n, levels.data(), start);
    start += n < kLines / 2 ? kPeriod : kPeriod * (1 + 20e-6);
  }
  const std::optional<PictureClock::Reading> r = clock.Period();
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR((r->period / kPeriod - 1) * 1e6, 25, 1);
}

}  // namespace
}  // namespace tolma::enhanced::fax
