// The analytic signal by its response to tones: gain 1 for the positive
// frequency, the negative one suppressed, the real part the delayed input.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

#include "dsp/hilbert_transformer.h"

namespace tolma::dsp {
namespace {

constexpr double kFs = 11025;

// Amplitudes of e^(+jwn) and e^(-jwn) in the steady output for cos(wn).
struct Sides {
  double positive, negative;
};

Sides AnalyticSides(HilbertTransformer& h, double hz) {
  h.Reset();
  const double w = 2 * std::numbers::pi * hz / kFs;
  std::complex<double> pos = 0, neg = 0;
  const int settle = 2 * h.Delay() + 1, count = 20000;
  for (int n = 0; n < settle + count; ++n) {
    const std::complex<float> z = h.Step(static_cast<float>(std::cos(w * n)));
    if (n < settle) continue;
    const int t = n - h.Delay();  // the input time of this output
    pos += std::complex<double>(z) * std::polar(1.0, -w * t);
    neg += std::complex<double>(z) * std::polar(1.0, w * t);
  }
  return {std::abs(pos) / count, std::abs(neg) / count};
}

TEST(HilbertTransformer, KeepsThePositiveFrequencyOnly) {
  HilbertTransformer h(DesignHilbertTransformer(191));
  EXPECT_EQ(h.Delay(), 95);
  struct Case {
    double hz;
    double minDb;  // least suppression of the negative frequency
  };
  for (const Case& c : {Case{400, 60}, Case{1000, 60}, Case{1500, 60}, Case{2300, 60},
                        Case{4000, 60}, Case{5000, 60}, Case{150, 50}}) {
    SCOPED_TRACE(c.hz);
    const Sides s = AnalyticSides(h, c.hz);
    EXPECT_NEAR(s.positive, 1.0, 0.02);
    EXPECT_GT(20 * std::log10(s.positive / s.negative), c.minDb);
  }
}

TEST(HilbertTransformer, RealPartIsTheDelayedInput) {
  HilbertTransformer h(DesignHilbertTransformer(31));
  std::vector<float> x;
  for (int n = 0; n < 300; ++n) x.push_back(static_cast<float>(std::sin(n * 0.37) + 0.1 * n));
  for (size_t n = 0; n < x.size(); ++n) {
    const float expected = n >= 15 ? x[n - 15] : 0.0f;
    ASSERT_EQ(h.Step(x[n]).real(), expected) << n;
  }
}

TEST(HilbertTransformer, RefusesTapCountsWithoutOddEnds) {
  for (int taps : {0, 1, 2, 5, 9, 64})
    EXPECT_THROW(DesignHilbertTransformer(taps), std::invalid_argument);
  EXPECT_EQ(DesignHilbertTransformer(3).size(), 1u);
  EXPECT_THROW(HilbertTransformer({}), std::invalid_argument);
}

}  // namespace
}  // namespace tolma::dsp
