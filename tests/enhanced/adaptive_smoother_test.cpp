// The local Wiener filter: means where the noise explains the spread, the
// levels kept where they stand above it, a run's ends, words that never came in.
#include "enhanced/apt/adaptive_smoother.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolma::enhanced::apt {
namespace {

std::vector<float> Levels(const std::optional<SmoothedLine>& line) {
  if (!line) return {};
  return {line->levels.begin(), line->levels.end()};
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, float margin) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], margin) << "word " << i;
}

// Noise far above any spread: every word comes out as its window's mean.
constexpr double kDeepNoise = 100;

TEST(AdaptiveSmoother, GivesTheWindowMeanInNoiseOneLineLate) {
  AdaptiveSmoother s;
  s.Reset(3);
  const std::vector<float> a{0, 0, 0}, b{3, 3, 3}, c{6, 6, 6};
  EXPECT_FALSE(s.Push(a, 3, 10, kDeepNoise).has_value());
  // The run's first line takes the line below for the one above too.
  const auto first = s.Push(b, 3, 20, kDeepNoise);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->start, 10);
  ExpectNear(Levels(first), {2, 2, 2}, 1e-5f);
  ExpectNear(Levels(s.Push(c, 3, 30, kDeepNoise)), {3, 3, 3}, 1e-5f);
  const auto last = s.End();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->start, 30);
  ExpectNear(Levels(last), {4, 4, 4}, 1e-5f);
  EXPECT_FALSE(s.End().has_value());
}

TEST(AdaptiveSmoother, KeepsEdgesAndSmoothsFlatNoise) {
  // Rows of an edge between 0 and 1 with a little noise of +-0.05 on the
  // flat side: with a noise variance of 0.01 the flat side is averaged, the
  // edge (a spread of about 0.25) stays within a tenth of its step, where the
  // window mean would be near half of it.
  const std::vector<float> up{0.05f, -0.05f, 0.05f, -0.05f, 0.05f, -0.05f, 1, 1, 1, 1, 1, 1};
  const std::vector<float> down{-0.05f, 0.05f, -0.05f, 0.05f, -0.05f, 0.05f, 1, 1, 1, 1, 1, 1};
  AdaptiveSmoother s;
  s.Reset(static_cast<int>(up.size()));
  s.Push(up, 12, 0, 0.01);
  s.Push(down, 12, 1, 0.01);
  const std::vector<float> middle = Levels(s.Push(up, 12, 2, 0.01));
  ASSERT_EQ(middle.size(), up.size());
  for (size_t w = 0; w < 2; ++w) EXPECT_NEAR(middle[w], 0, 0.02f) << "word " << w;
  EXPECT_NEAR(middle[5], 0, 0.1f);
  EXPECT_NEAR(middle[6], 1, 0.1f);
  // Without noise every level is kept.
  AdaptiveSmoother clean;
  clean.Reset(static_cast<int>(up.size()));
  clean.Push(up, 12, 0, 0);
  ExpectNear(Levels(clean.Push(down, 12, 1, 0)), up, 1e-6f);
}

TEST(AdaptiveSmoother, LeavesWordsThatDidNotComeIn) {
  AdaptiveSmoother s;
  s.Reset(3);
  const std::vector<float> full{1, 1, 1}, cut{4, 0, 0};
  s.Push(full, 3, 0, kDeepNoise);
  ExpectNear(Levels(s.Push(cut, 1, 1, kDeepNoise)), {3, 1, 1}, 1e-5f);
  ExpectNear(Levels(s.End()), {2, 0, 0}, 1e-5f);
  // A run of one line is smoothed along itself, over the words that came in.
  s.Push(cut, 2, 2, kDeepNoise);
  ExpectNear(Levels(s.End()), {2, 2, 0}, 1e-5f);
}

}  // namespace
}  // namespace tolma::enhanced::apt
