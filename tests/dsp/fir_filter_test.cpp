// FIR designs by their responses, and the filters against a direct convolution.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "dsp/fir_filter.h"

namespace tolma::dsp {
namespace {

constexpr double kFs = 11025;

double GainDb(const std::vector<float>& taps, double hz, double fs) {
  // Sums the taps against a complex tone, which gives the frequency response at hz. A sum of
  // exactly zero turns into minus infinity, which still passes an upper limit.
  std::complex<double> sum = 0;
  for (size_t n = 0; n < taps.size(); ++n)
    sum += static_cast<double>(taps[n]) *
           std::polar(1.0, -2 * std::numbers::pi * hz / fs * static_cast<double>(n));
  return 20 * std::log10(std::abs(sum));
}

struct Region {
  double hz;
  double expectedDb;
  double toleranceDb;  // for stop bands: the most the gain may reach
};

void ExpectResponse(const std::vector<float>& taps, const std::vector<Region>& regions) {
  for (const Region& r : regions) {
    SCOPED_TRACE(r.hz);
    const double db = GainDb(taps, r.hz, kFs);
    // From -70 dB down only an upper limit is checked: {1400, -74, 0} passes at -90. Other rows
    // are held on both sides, so {1000, -6.02, 0.1} takes -6.12 to -5.92.
    if (r.expectedDb <= -70)
      EXPECT_LT(db, r.expectedDb + r.toleranceDb);
    else
      EXPECT_NEAR(db, r.expectedDb, r.toleranceDb);
  }
}

TEST(DesignLowPass, ResponseByRegion) {
  const std::vector<float> taps = DesignLowPass(1000, kFs, 101);
  ASSERT_EQ(taps.size(), 101u);
  // At the cutoff the amplitude is half, 20 * log10(0.5) = -6.02 dB, so the cutoff lies on the
  // slope and not at the edge of the flat pass band.
  ExpectResponse(taps, {{0, 0, 1e-6},
                        {300, 0, 0.01},
                        {700, 0, 0.05},
                        {1000, -6.02, 0.1},
                        {1400, -74, 0},
                        {3000, -74, 0},
                        {5512.5, -74, 0}});
}

TEST(DesignBandPass, ResponseByRegion) {
  const std::vector<float> taps = DesignBandPass(300, 2700, kFs, 127);
  ExpectResponse(taps, {{0, -74, 0},
                        {20, -74, 0},
                        {300, -6.02, 0.2},
                        {600, 0, 0.05},
                        {1500, 0, 1e-5},
                        {2400, 0, 0.05},
                        {2700, -6.02, 0.2},
                        {3000, -74, 0},
                        {5000, -74, 0}});
}

TEST(Design, TapsAreSymmetric) {
  // Mirrored taps delay every frequency by the same (taps - 1) / 2 samples. The comparison is
  // exact, with no allowance for rounding.
  for (const std::vector<float>& taps :
       {DesignLowPass(500, kFs, 31), DesignBandPass(1500, 2300, kFs, 63)})
    for (size_t n = 0; n < taps.size(); ++n) EXPECT_EQ(taps[n], taps[taps.size() - 1 - n]);
}

TEST(Design, RefusesTapCountsAndBandsThatCannotBeBuilt) {
  // An even count such as 64 is refused, while a single tap is still allowed. Band edges must rise
  // and may not pass half the rate, 5512.5 Hz.
  EXPECT_THROW(DesignLowPass(1000, kFs, 0), std::invalid_argument);
  EXPECT_THROW(DesignLowPass(1000, kFs, 64), std::invalid_argument);
  EXPECT_THROW(DesignLowPass(6000, kFs, 31), std::invalid_argument);
  // NaN compares false with every limit, so a plain "too large" test would let it through.
  EXPECT_THROW(DesignLowPass(std::nan(""), kFs, 31), std::invalid_argument);
  EXPECT_THROW(DesignBandPass(2000, 1000, kFs, 31), std::invalid_argument);
  EXPECT_THROW(DesignBandPass(1000, 6000, kFs, 31), std::invalid_argument);
  EXPECT_THROW(DesignBandPass(1000, 2000, 0, 31), std::invalid_argument);
  EXPECT_THROW(FirFilter({}), std::invalid_argument);
  EXPECT_THROW(ComplexFirFilter({}), std::invalid_argument);
  EXPECT_EQ(DesignLowPass(1000, kFs, 1).size(), 1u);
}

// Inputs with every bit pattern width a float step can meet, long enough to
// wrap the history ring several times.
std::vector<float> TestInput(size_t count, unsigned seed) {
  std::vector<float> x(count);
  unsigned state = seed;
  for (float& v : x) {
    // Unsigned overflow wraps by definition, so a seed always gives the same sequence. The top 24
    // bits become a value from -1 to just below 1, exact in a float: seed 3 steps to 3310558080,
    // then 12931867 - 8388608 = 4543259, about 0.5416.
    state = state * 1103515245u + 12345u;
    v = static_cast<float>(static_cast<int>(state >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
  }
  return x;
}

double NaiveOutput(const std::vector<float>& taps, const std::vector<float>& x, size_t n) {
  double y = 0;
  // Input before the first sample counts as zero, as in a fresh filter, and k <= n keeps the
  // unsigned n - k from wrapping. With 3 taps, sample 1 sums two products.
  for (size_t k = 0; k < taps.size() && k <= n; ++k)
    y += static_cast<double>(taps[k]) * static_cast<double>(x[n - k]);
  return y;
}

TEST(FirFilter, MatchesDirectConvolutionForEveryLength) {
  for (int length : {1, 2, 3, 4, 5, 7, 8, 9, 31, 64, 101}) {
    SCOPED_TRACE(length);
    const std::vector<float> taps = TestInput(static_cast<size_t>(length), 7u + length);
    const std::vector<float> x = TestInput(5 * static_cast<size_t>(length) + 13, 3);
    FirFilter filter(taps);
    for (size_t n = 0; n < x.size(); ++n)
      ASSERT_NEAR(filter.Step(x[n]), NaiveOutput(taps, x, n), 1e-5) << "sample " << n;
    // Whole samples, rounded down: 64 taps give 31 though their middle lies at 31.5.
    EXPECT_EQ(filter.Delay(), (length - 1) / 2);
  }
}

TEST(ComplexFirFilter, FiltersRealAndImaginaryPartsAlike) {
  const std::vector<float> taps = DesignLowPass(800, kFs, 33);
  // Different seeds keep the two parts unrelated, so swapped or mixed parts would show.
  const std::vector<float> re = TestInput(200, 1), im = TestInput(200, 2);
  ComplexFirFilter filter(taps);
  for (size_t n = 0; n < re.size(); ++n) {
    const std::complex<float> y = filter.Step({re[n], im[n]});
    ASSERT_NEAR(y.real(), NaiveOutput(taps, re, n), 1e-5) << "sample " << n;
    ASSERT_NEAR(y.imag(), NaiveOutput(taps, im, n), 1e-5) << "sample " << n;
  }
  EXPECT_EQ(filter.Delay(), 16);
}

// Splitting the input into blocks of any size, or resetting and starting
// again, changes no output bit.
TEST(FirFilter, BlockSplitAndResetChangeNothing) {
  const std::vector<float> taps = DesignBandPass(300, 2700, kFs, 63);
  const std::vector<float> x = TestInput(1000, 5);
  std::vector<float> whole(x.size());
  FirFilter reference(taps);
  reference.Process(x, whole);

  // Sizes just below, at and above the 63 taps, and 333, which leaves a last block of one sample.
  for (size_t block : {1u, 2u, 62u, 63u, 64u, 333u}) {
    SCOPED_TRACE(block);
    FirFilter filter(taps);
    // 77 samples are more than the 63 taps reach back, so Reset has a full history to clear.
    for (float v : TestInput(77, 9)) filter.Step(v);
    filter.Reset();
    std::vector<float> out(x.size());
    for (size_t start = 0; start < x.size(); start += block) {
      const size_t n = std::min(block, x.size() - start);
      filter.Process(std::span(x).subspan(start, n), std::span(out).subspan(start, n));
    }
    // Compared without a tolerance: adding the products in an order that depends on the block size
    // or on earlier steps could round differently and fail here.
    EXPECT_EQ(out, whole);
  }
}

TEST(ComplexFirFilter, BlockSplitAndResetChangeNothing) {
  const std::vector<float> taps = DesignLowPass(1200, kFs, 41);
  std::vector<std::complex<float>> x;
  for (float v : TestInput(500, 4)) x.emplace_back(v, -0.5f * v);
  std::vector<std::complex<float>> whole(x.size());
  ComplexFirFilter reference(taps);
  reference.Process(x, whole);

  for (size_t block : {1u, 40u, 41u, 42u, 250u}) {
    SCOPED_TRACE(block);
    ComplexFirFilter filter(taps);
    // One step is enough to test Reset: left in the history, it would reach the next 40 outputs.
    filter.Step({1, 1});
    filter.Reset();
    std::vector<std::complex<float>> out(x.size());
    for (size_t start = 0; start < x.size(); start += block) {
      const size_t n = std::min(block, x.size() - start);
      filter.Process(std::span(x).subspan(start, n), std::span(out).subspan(start, n));
    }
    EXPECT_EQ(out, whole);
  }
}

}  // namespace
}  // namespace tolma::dsp
