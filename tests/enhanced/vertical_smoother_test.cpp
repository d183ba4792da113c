// Smoothing across lines: the weights, a run's ends, and words that never came in.
#include "enhanced/apt/vertical_smoother.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolma::enhanced::apt {
namespace {

std::vector<float> Levels(const std::optional<SmoothedLine>& line) {
  if (!line) return {};
  return {line->levels.begin(), line->levels.end()};
}

TEST(VerticalSmoother, MixesEachLineWithItsNeighboursOneLineLate) {
  VerticalSmoother s;
  s.Reset(2);
  const std::vector<float> a{0, 4}, b{1, 4}, c{3, 4};
  EXPECT_FALSE(s.Push(a, 2, 10, 0.25).has_value());
  // The run's first line takes the line below for the one above too.
  const auto first = s.Push(b, 2, 20, 0.25);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->startSample, 10);
  EXPECT_EQ(Levels(first), (std::vector<float>{0.5f, 4}));
  EXPECT_EQ(Levels(s.Push(c, 2, 30, 0.25)), (std::vector<float>{1.25f, 4}));
  const auto last = s.End();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->startSample, 30);
  EXPECT_EQ(Levels(last), (std::vector<float>{2, 4}));
  EXPECT_FALSE(s.End().has_value());
}

TEST(VerticalSmoother, LeavesWordsThatDidNotComeInAndLoneLines) {
  VerticalSmoother s;
  s.Reset(3);
  const std::vector<float> full{1, 1, 1}, cut{3, 0, 0};
  s.Push(full, 3, 0, 0.25);
  EXPECT_EQ(Levels(s.Push(cut, 1, 1, 0.25)), (std::vector<float>{2, 1, 1}));
  EXPECT_EQ(Levels(s.End()), (std::vector<float>{2, 0, 0}));
  // A run of one line comes out as it went in, whatever its weight.
  s.Push(cut, 3, 2, 0.25);
  EXPECT_EQ(Levels(s.End()), cut);
}

}  // namespace
}  // namespace tolma::enhanced::apt
