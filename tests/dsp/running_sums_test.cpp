// The running sums against sums taken directly over the values pushed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/running_sums.h"

namespace tolma::dsp {
namespace {

// The integral of the steps v[i] over [i, i + 1) from 0 to x.
double Integral(const std::vector<double>& v, double x) {
  double sum = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double from = static_cast<double>(i);
    if (x <= from) break;
    // A step wholly below x counts in full, the one holding x only by the part covered: x = 18.25
    // takes 0.25 of v[18].
    sum += v[i] * std::min(1.0, x - from);
  }
  return sum;
}

TEST(RunningSums, SumsToWholeAndFractionalPositionsAfterTheRingWraps) {
  RunningSums<double> sums;
  sums.Reset(5);
  std::vector<double> pushed;
  for (int i = 0; i < 23; ++i) {
    const double v = std::sin(i * 0.7) + 0.25 * i;
    sums.Push(v);
    pushed.push_back(v);
  }
  ASSERT_EQ(sums.Count(), 23);
  ASSERT_EQ(sums.Oldest(), 18);
  for (int64_t i = sums.Oldest(); i < sums.Count(); ++i)
    EXPECT_EQ(sums.Value(i), pushed[static_cast<size_t>(i)]);
  // SumTo counts from position 0, so even at 18.0 it includes the 18 values the ring has dropped;
  // both ends of the kept span, 18 and 23, are valid.
  for (double x : {18.0, 18.25, 20.5, 22.75, 23.0}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(sums.SumTo(x), Integral(pushed, x), 1e-12);
  }
  EXPECT_EQ(sums.SumTo(int64_t{20}), sums.SumTo(20.0));
}

TEST(RunningSums, HoldsOnlyWhatIsKept) {
  RunningSums<double> sums;
  sums.Reset(4);
  for (int i = 0; i < 3; ++i) sums.Push(1);
  struct Case {
    double from, to;
    bool held;
  };
  // With 3 of 4 places filled, a span must lie within 0 to 3, and an empty one, 2 to 2, does not
  // count as held.
  const Case before[] = {{0, 3, true}, {-0.5, 1, false}, {1, 3.5, false}, {2, 2, false}};
  for (const Case& c : before) EXPECT_EQ(sums.Holds(c.from, c.to), c.held) << c.from << " " << c.to;
  for (int i = 0; i < 7; ++i) sums.Push(1);
  // Ten pushes with 4 kept leave positions 6 to 10; 5.5 falls inside the dropped value 5.
  const Case after[] = {{6, 10, true}, {5.5, 10, false}, {6.5, 9.5, true}};
  for (const Case& c : after) EXPECT_EQ(sums.Holds(c.from, c.to), c.held) << c.from << " " << c.to;
}

}  // namespace
}  // namespace tolma::dsp
