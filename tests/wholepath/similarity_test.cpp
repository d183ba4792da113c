// The measures that the whole-path tests and tools/quality score decoded
// pictures with, on pictures made to a known correlation and slant.
#include "support/similarity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "synth/patterns.h"

namespace tolma::test {
namespace {

constexpr int kWidth = 400;
constexpr int kRows = 300;

// The truth with each row y shifted circularly right by y * pixelsPerRow,
// linearly interpolated, and cut to `rows` rows starting at `firstRow`.
LevelImage Slanted(const LevelImage& truth, double pixelsPerRow, int firstRow, int rows) {
  LevelImage im{truth.width, rows, {}};
  for (int y = 0; y < rows; ++y) {
    const double shift = (firstRow + y) * pixelsPerRow;
    for (int x = 0; x < truth.width; ++x) {
      const double from = x - shift;
      const double whole = std::floor(from);
      const double t = from - whole;
      const auto at = [&](double column) {
        const int c =
            static_cast<int>(std::fmod(std::fmod(column, truth.width) + truth.width, truth.width));
        return truth.At(c, firstRow + y);
      };
      im.v.push_back((1 - t) * at(whole) + t * at(whole + 1));
    }
  }
  return im;
}

TEST(Similarity, SlantIsTheDriftOfTheLineStartsOverTheRowsAsked) {
  const LevelImage truth =
      TruthLevels(synth::MakePattern(synth::Pattern::Bars, kWidth, kRows), kWidth);
  struct Case {
    double pixelsPerRow;
    double slant;  // over 300 rows
  };
  for (const Case c : {Case{0, 0}, Case{0.1, -30}, Case{-0.02, 6}, Case{0.5, -150}}) {
    SCOPED_TRACE(c.pixelsPerRow);
    EXPECT_NEAR(SlantPixels(Slanted(truth, c.pixelsPerRow, 0, kRows), truth, 20, 300), c.slant,
                0.5);
  }
}

TEST(Similarity, CorrelationForgivesWhereTheLinesBeginButNotNoise) {
  const LevelImage truth =
      TruthLevels(synth::MakePattern(synth::Pattern::Checker, kWidth, kRows), kWidth);
  // 40 rows in and a quarter of a line later: the same picture.
  LevelImage moved{kWidth, 100, {}};
  for (int y = 0; y < moved.height; ++y) {
    for (int x = 0; x < kWidth; ++x) moved.v.push_back(truth.At((x + kWidth / 4) % kWidth, y + 40));
  }
  EXPECT_NEAR(AlignedCorrelation(moved, truth), 1.0, 1e-9);
  // Every other pixel turned to its inverse: as much against the truth as for it.
  for (size_t i = 0; i < moved.v.size(); i += 2) moved.v[i] = 1 - moved.v[i];
  EXPECT_LT(AlignedCorrelation(moved, truth), 0.1);
}

}  // namespace
}  // namespace tolma::test
