#include "dsp/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolma::dsp {
namespace {

TEST(PortableMath, SineFollowsTheLibraryOverEveryQuadrant) {
  for (double turns = -3; turns <= 3; turns += 1.0 / 1024 + 1e-7) {
    // Reduced first, so the reference does not lose the fraction to 2 pi turns.
    const double fraction = turns - std::round(turns);
    ASSERT_NEAR(SinTurns(turns), std::sin(2 * M_PI * fraction), 1e-15) << "turns " << turns;
  }
  // Whole turns far out must not lose the fraction.
  EXPECT_NEAR(SinTurns(123456.25), 1.0, 1e-12);
  EXPECT_NEAR(SinTurns(-98765.75), 1.0, 1e-12);
}

TEST(PortableMath, LogAndExpFollowTheLibrary) {
  for (double x = 1e-18; x < 1e6; x *= 1.0137) {
    ASSERT_NEAR(NaturalLog(x), std::log(x), 4e-15 * std::max(1.0, std::fabs(std::log(x)))) << x;
  }
  EXPECT_EQ(NaturalLog(1.0), 0.0);
  for (double x = -60; x <= 60; x += 0.0173) {
    ASSERT_NEAR(Exp(x) / std::exp(x), 1.0, 2e-15) << x;
  }
}

}  // namespace
}  // namespace tolma::dsp
