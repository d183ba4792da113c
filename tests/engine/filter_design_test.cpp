// Filter design and the filters' per-sample steps, against the closed-form
// response and against direct-form references written here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "decoder_fixture.h"
#include "engine/filter_design.h"
#include "engine/sine_table.h"

namespace tolma::engine {
namespace {

using test::kFs;

std::complex<double> ResonatorResponse(const Resonator& r, double hz, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * hz / fs);
  return static_cast<double>(r.gain) /
         (1.0 - static_cast<double>(r.feedback1) * z1 - static_cast<double>(r.feedback2) * z1 * z1);
}

// Half-power width of the response around the centre, by a fine scan.
double HalfPowerWidth(const Resonator& r, double centre, double fs) {
  const double peak = std::abs(ResonatorResponse(r, centre, fs));
  double lo = centre, hi = centre;
  while (std::abs(ResonatorResponse(r, lo, fs)) > peak / std::sqrt(2.0)) lo -= 0.01;
  while (std::abs(ResonatorResponse(r, hi, fs)) > peak / std::sqrt(2.0)) hi += 0.01;
  return hi - lo;
}

TEST(DesignResonator, CoefficientsOfTheDecoderResonators) {
  struct Case {
    float centre, bandwidth;
    double gain, feedback1, feedback2;
  };
  const Case cases[] = {
      {2400, 20, 0.01133, 0.40099, -0.98867},
      {1040, 50, 0.02810, 1.63557, -0.97190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centre);
    const Resonator r = DesignResonator(c.centre, c.bandwidth, kFs);
    EXPECT_NEAR(r.gain, c.gain, 1e-5);
    EXPECT_NEAR(r.feedback1, c.feedback1, 1e-5);
    EXPECT_NEAR(r.feedback2, c.feedback2, 1e-5);
    // gain = 1 - q and feedback2 = -q: the pole radius and the gain belong together.
    EXPECT_FLOAT_EQ(r.gain, 1.0f + r.feedback2);
  }
}

// The peak gains are part of every detection threshold, so they are checked
// for every instance the program designs, with the -3 dB width near bw.
TEST(DesignResonator, PeakGainAndWidthOfEveryInstance) {
  struct Case {
    float centre, bandwidth;
    double peakGain;
  };
  const Case cases[] = {
      {2400, 20, 1.02}, {1040, 50, 1.79}, {300, 20, 5.9},   {675, 30, 2.7},
      {450, 25, 3.9},   {200, 20, 8.8},   {1000, 30, 1.85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centre);
    const Resonator r = DesignResonator(c.centre, c.bandwidth, kFs);
    EXPECT_NEAR(std::abs(ResonatorResponse(r, c.centre, kFs)), c.peakGain, 0.02 * c.peakGain);
    EXPECT_NEAR(ResonatorGainAt(r, c.centre, kFs), c.peakGain, 0.02 * c.peakGain);
    // The peak lies at the centre: 2 Hz either side is lower.
    const double atCentre = std::abs(ResonatorResponse(r, c.centre, kFs));
    EXPECT_LT(std::abs(ResonatorResponse(r, c.centre - 2, kFs)), atCentre);
    EXPECT_LT(std::abs(ResonatorResponse(r, c.centre + 2, kFs)), atCentre);
    EXPECT_NEAR(HalfPowerWidth(r, c.centre, kFs), c.bandwidth, 0.1 * c.bandwidth);
  }
}

TEST(DesignResonator, FollowsTheEffectiveSampleRate) {
  const Resonator nominal = DesignResonator(2400, 20, 1.0 * kFs);
  const Resonator corrected = DesignResonator(2400, 20, 1.01 * kFs);
  EXPECT_NE(nominal.feedback1, corrected.feedback1);
  // The centre moves with fs': 2400 Hz at 1.01 fs' is 2400 / 1.01 at fs'.
  EXPECT_NEAR(std::abs(ResonatorResponse(corrected, 2400, 1.01 * kFs)),
              std::abs(ResonatorResponse(nominal, 2400, kFs)), 0.01);

  // SetUp designs with fs' = fsCorrection x 11025.
  config::StartupSettings settings;
  settings.fsCorrection = 1.01f;
  test::DecoderRun run(settings);
  ASSERT_EQ(run.SetUp(), 0);
  EXPECT_DOUBLE_EQ(run.decoder().effectiveSampleRate(), static_cast<double>(1.01f) * 11025.0f);
  EXPECT_FLOAT_EQ(run.decoder().frontEnd().nominalPhaseStep,
                  static_cast<float>(2400 / (static_cast<double>(1.01f) * 11025) * 2));
}

TEST(ResonatorState, StepIsTheDirectFormWithFlush) {
  const Resonator r = DesignResonator(2400, 20, kFs);
  // Loud noise, then a decay through the flush threshold.
  std::vector<float> x = test::Noise(7, 0.5, 1);
  x.resize(x.size() + 4000, 0.0f);
  ResonatorState state;
  float y1 = 0, y2 = 0;
  int flushed = 0;
  for (size_t n = 0; n < x.size(); ++n) {
    float ref = static_cast<float>(static_cast<double>(r.gain) * x[n] +
                                   static_cast<double>(r.feedback1) * y1 +
                                   static_cast<double>(r.feedback2) * y2);
    if (std::fabs(ref) < 1e-4) {
      if (ref != 0) ++flushed;
      ref = 0;
    }
    const float y = state.Output(r, x[n]);
    ASSERT_EQ(y, ref) << "seed 7, sample " << n;
    state.Shift(y);
    y2 = y1;
    y1 = ref;
  }
  EXPECT_GT(flushed, 0);
  EXPECT_EQ(state.y1, 0.0f);
  EXPECT_EQ(state.y2, 0.0f);
}

// The sample loops test the flush on |y| against a float bound; it must
// agree with the two-sided test in double everywhere, the bound's neighbours,
// zeros, infinities and NaN included.
TEST(Flushed, AgreesWithTheTwoSidedTestInDouble) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const double flush : {1e-8, 1e-6, 1e-4, 0.001}) {
    const auto f = static_cast<float>(flush);
    std::vector<float> ys = {0.0f,
                             -0.0f,
                             inf,
                             -inf,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::nextafter(f, 0.0f),
                             std::nextafter(f, inf),
                             f};
    for (size_t k = 0, n = ys.size(); k < n; ++k) ys.push_back(-ys[k]);
    for (const float y : ys) {
      EXPECT_EQ(Flushed(y, flush), y > -flush && y < flush) << "y " << y << ", flush " << flush;
    }
  }
}

// The line loop holds the DC blocker's and the resonator's state and taps as
// doubles, and on processors with FMA fuses the resonator's first sum; each
// step must give the same floats as the float records, for the decoder's
// resonators and for narrower and wider ones, quiet and at full scale.
TEST(ResonatorHistory, LineLoopFormsStepAsTheFloatRecords) {
  struct Design {
    float centreHz, bandwidthHz;
  };
  for (const Design d : {Design{2400, 20}, Design{2400, 200}, Design{1000, 30}, Design{1900, 3}}) {
    const Resonator r = DesignResonator(d.centreHz, d.bandwidthHz, kFs);
    const ResonatorTaps<double> taps(r);
    for (const double sigma : {0.5, 20000.0}) {
      SCOPED_TRACE(testing::Message()
                   << d.centreHz << " Hz / " << d.bandwidthHz << " Hz, sigma " << sigma);
      std::vector<float> x = test::Noise(11, sigma, 1);
      x.resize(x.size() + 2000, 0.0f);
      float previousF = 0, acF = 0;
      double previousD = 0, acD = 0;
      ResonatorState stateF;
      ResonatorHistory<double> stateD, stateFused;
      for (size_t n = 0; n < x.size(); ++n) {
        const float dcF = BlockDc<kFrontEndDcBlocker>(x[n], previousF, acF);
        const float dcD = BlockDc<kFrontEndDcBlocker>(x[n], previousD, acD);
        ASSERT_EQ(dcF, dcD) << "sample " << n;
        const float yF = stateF.Step(r, acF, 1e-4);
        ASSERT_EQ(yF, stateD.Step(taps, acD, 1e-4)) << "sample " << n;
        ASSERT_EQ(yF, stateFused.Step<true>(taps, acD, 1e-4)) << "sample " << n;
      }
    }
  }
}

// The envelope takes a float's square root in float: the same as in double
// rounded to float, over a sweep of every exponent.
TEST(EnvelopeDemodulator, FloatSquareRootIsTheDoubleOneRounded) {
  for (uint32_t bits = 0; bits < 0x7f800000u; bits += 4093) {
    const auto p = std::bit_cast<float>(bits);
    ASSERT_EQ(std::sqrt(p), static_cast<float>(std::sqrt(static_cast<double>(p)))) << p;
  }
}

TEST(DesignEnvelopeFilter, TapsForTheSubcarrier) {
  const EnvelopeFilterTaps t = DesignEnvelopeFilter(2400, kFs);
  EXPECT_NEAR(t.centre, 0.4788, 1e-4);
  EXPECT_NEAR(t.outer, 0.2606, 1e-4);
  // c = -cos(t) / (1 - cos(t)) with t the angle of 4800 Hz.
  const double w = 4 * std::numbers::pi * 2400 / kFs;
  EXPECT_NEAR(t.centre, -std::cos(w) / (1 - std::cos(w)), 1e-6);
}

// Gains of the three-tap filter on steady signals: 1 at 0 Hz, 0 at twice the
// design frequency, for several design frequencies.
TEST(DesignEnvelopeFilter, PassesConstantRemovesTwiceTheFrequency) {
  for (const float hz : {2400.0f, 2000.0f, 1200.0f}) {
    SCOPED_TRACE(hz);
    const EnvelopeFilterTaps t = DesignEnvelopeFilter(hz, kFs);
    auto apply = [&t](double x, double x1, double x2) {
      return t.outer * x + t.centre * x1 + t.outer * x2;
    };
    EXPECT_NEAR(apply(0.7, 0.7, 0.7), 0.7, 1e-6);
    for (int n = 2; n < 40; ++n) {
      auto tone = [hz](int k) { return std::cos(2 * std::numbers::pi * 2 * hz * k / kFs + 0.3); };
      EXPECT_NEAR(apply(tone(n), tone(n - 1), tone(n - 2)), 0.0, 1e-6) << n;
    }
  }
}

TEST(SineTable, EntriesUseSinglePrecisionPi) {
  const std::array<float, 512>& t = SineTable();
  EXPECT_EQ(t[0], 0.0f);
  EXPECT_EQ(t[256], 1.0f);
  const double piSingle = static_cast<double>(3.14159274f);
  EXPECT_EQ(t[511], static_cast<float>(std::sin(511 * piSingle / 512)));
  // Far enough from the value with the exact pi that the difference shows.
  EXPECT_NE(t[511], static_cast<float>(std::sin(511 * std::numbers::pi / 512)));
  EXPECT_EQ(t[128], static_cast<float>(std::sin(128 * piSingle / 512)));
}

}  // namespace
}  // namespace tolma::engine
