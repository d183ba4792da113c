// The front end of the block processor: DC blocker, subcarrier resonator and
// clock, the demodulators and the line buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "decoder_fixture.h"

namespace tolma::engine {
namespace {

using test::DecoderRun;
using test::kBlock;

float F32(double v) {
  return static_cast<float>(v);
}

// The AM path up to demodOut, written out from its description.
struct AmReference {
  Resonator resonator;
  EnvelopeFilterTaps taps;
  float ac = 0, previous = 0;
  float y1 = 0, y2 = 0;
  float p1 = 0, p2 = 0;
  float carrierOut = 0;

  float Step(float x) {
    ac = F32(0.95 * (static_cast<double>(x) - previous) + 0.9 * ac);
    if (std::fabs(ac) < 1e-6) ac = 0;
    previous = x;
    float y = F32(resonator.gain * static_cast<double>(ac) +
                  resonator.feedback1 * static_cast<double>(y1) +
                  resonator.feedback2 * static_cast<double>(y2));
    if (std::fabs(y) < 1e-4) y = 0;
    carrierOut = y;
    y2 = y1;
    y1 = y;
    const double p = static_cast<double>(ac) * ac;
    float power = F32(taps.outer * p + taps.centre * static_cast<double>(p1) +
                      taps.outer * static_cast<double>(p2));
    p2 = p1;
    p1 = F32(p);
    if (power < 1e-6) power = 0;
    return F32(std::sqrt(static_cast<double>(power)));
  }
};

// Every demodOut of the current line lies in the line buffer, so the whole
// sequence is compared sample by sample, not only the state at a block end.
TEST(AmFrontEnd, MatchesTheDirectFormReferenceSampleBySample) {
  const uint64_t seed = 11;
  DecoderRun run;
  run.parameters().lockMode = 1;
  ASSERT_EQ(run.SetUp(), 0);
  AmReference ref{DesignResonator(2400, 20, test::kFs), DesignEnvelopeFilter(2400, test::kFs)};

  const std::vector<float> x =
      test::Concat(test::Noise(seed, 0.3, 2), test::Tone(2400, 0.6, 1, 0.4));
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", block " << b);
    std::vector<float> demod;
    for (int n = 0; n < kBlock; ++n)
      demod.push_back(ref.Step(x[static_cast<size_t>(b * kBlock + n)]));
    ASSERT_EQ(run.decoder().ProcessBlock(x.data() + b * kBlock, run.status()), 0);

    const FrontEnd& f = run.decoder().frontEnd();
    EXPECT_EQ(f.acSample, ref.ac);
    EXPECT_EQ(f.carrierOut, ref.carrierOut);
    EXPECT_EQ(f.demodOut, demod.back());
    const int32_t fill = run.decoder().lineFill();
    ASSERT_GT(fill, 100);
    ASSERT_LE(fill, kBlock);
    for (int32_t j = 0; j < fill; ++j) {
      ASSERT_EQ(run.decoder().lineBuffer()[static_cast<size_t>(j)],
                demod[static_cast<size_t>(kBlock - fill + j)])
          << "line buffer index " << j;
    }
  }
}

// Silence, or a steady DC offset, after loud input: the flushes bring every
// recursive filter to exact zero instead of ever smaller numbers.
TEST(AmFrontEnd, SilenceAndDcAfterNoiseGiveExactZeros) {
  for (const float level : {0.0f, 0.4f, -1.3f}) {
    SCOPED_TRACE(level);
    DecoderRun run;
    run.parameters().lockMode = 1;
    ASSERT_EQ(run.SetUp(), 0);
    std::vector<float> x = test::Noise(3, 0.5, 1);
    x.resize(x.size() + 2 * kBlock, level);
    run.Feed(x);
    const FrontEnd& f = run.decoder().frontEnd();
    EXPECT_EQ(f.acSample, 0.0f);
    EXPECT_EQ(f.carrierOut, 0.0f);
    EXPECT_EQ(f.subcarrier.y1, 0.0f);
    EXPECT_EQ(f.subcarrier.y2, 0.0f);
    EXPECT_EQ(f.demodOut, 0.0f);
  }
}

TEST(LineBuffer, StoresAtMost11090SamplesOfALine) {
  DecoderRun run;
  // A line longer than two blocks: nothing rewinds the buffer in between.
  run.parameters().lineLength = 5000;
  ASSERT_EQ(run.SetUp(), 0);
  run.Feed(test::Tone(2400, 0.5, 2));
  EXPECT_EQ(run.decoder().lineFill(), kLineBufferLimit);
  const auto& buffer = run.decoder().lineBuffer();
  EXPECT_GT(buffer[kLineBufferLimit - 1], 0.1f);
  for (size_t k = kLineBufferLimit; k < buffer.size(); ++k) EXPECT_EQ(buffer[k], 0.0f) << k;
}

TEST(FmDemodulator, SteadyTonesGiveTheirLevel) {
  struct Case {
    double hz;
    double level;
  };
  const Case cases[] = {{1500, 0}, {1900, 0.5}, {2300, 1}, {1100, -0.5}, {2700, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    DecoderRun run;
    run.parameters().fmMode = 1;
    ASSERT_EQ(run.SetUp(), 0);
    run.Feed(test::Tone(c.hz, 0.5, 2, 0.1));
    EXPECT_NEAR(run.decoder().frontEnd().demodOut, c.level, 0.01);
    // Every sample of the settled tone, not only the last.
    const auto& buffer = run.decoder().lineBuffer();
    for (int32_t j = 0; j < run.decoder().lineFill(); j += 7) {
      ASSERT_NEAR(buffer[static_cast<size_t>(j)], c.level, 0.02) << j;
    }
  }
}

// A signal that changes sign on every sample with equal steps has a half
// period of exactly one sample: once the change from the tone has passed the
// DC blocker, no level comes of it and the last one stays, exactly. (With
// unequal steps some half periods exceed one sample by a little and do give a
// level, as the crossing rule says.)
TEST(FmDemodulator, SignChangeEverySampleKeepsTheLevel) {
  DecoderRun run;
  run.parameters().fmMode = 1;
  ASSERT_EQ(run.SetUp(), 0);
  std::vector<float> alternating(3 * kBlock);
  for (size_t n = 0; n < alternating.size(); ++n) alternating[n] = n % 2 ? 0.5f : -0.5f;
  run.Feed(test::Tone(1900, 0.5, 1));
  run.decoder().ProcessBlock(alternating.data(), run.status());
  const float level = run.decoder().frontEnd().demodOut;
  run.decoder().ProcessBlock(alternating.data() + kBlock, run.status());
  run.decoder().ProcessBlock(alternating.data() + 2 * kBlock, run.status());
  const auto& buffer = run.decoder().lineBuffer();
  const int32_t fill = run.decoder().lineFill();
  ASSERT_GT(fill, 1000);
  for (int32_t j = 0; j < fill; ++j) {
    ASSERT_EQ(buffer[static_cast<size_t>(j)], level) << j;
  }
}

double Nominal() {
  return 2 * 2400 / test::kFs;
}

// Before line sync and outside fax phasing the frequency correction is off:
// an offset tone leaves phaseStep at its nominal value.
TEST(PhaseLock, NoFrequencyCorrectionBeforeLineSync) {
  DecoderRun run;
  run.parameters().lockMode = 1;
  run.parameters().afcGain = 10;
  ASSERT_EQ(run.SetUp(), 0);
  run.Feed(test::Tone(2400 * 1.03, 0.5, 3));
  ASSERT_EQ(run.decoder().lineSync().lineSynced, 0);
  EXPECT_EQ(run.decoder().frontEnd().phaseStep, run.decoder().frontEnd().nominalPhaseStep);
}

// phaseStep at every line end and block end of a locked run after Manual Sync,
// as a fraction of nominal.
std::vector<double> PhaseStepsSeen(double toneFactor, float afcGain) {
  DecoderRun run;
  run.parameters().lockMode = 1;
  run.parameters().afcGain = afcGain;
  EXPECT_EQ(run.SetUp(), 0);
  test::SyncRecorder rec(run.decoder());
  run.decoder().SetTrace(&rec);
  run.decoder().ManualSync();
  const double nominal = run.decoder().frontEnd().nominalPhaseStep;
  std::vector<double> steps;
  const std::vector<float> x =
      test::Concat(test::Tone(2400 * toneFactor, 0.5, 3), test::Noise(5, 0.5, 2));
  for (size_t at = 0; at < x.size(); at += kBlock) {
    run.decoder().ProcessBlock(x.data() + at, run.status());
    steps.push_back(run.decoder().frontEnd().phaseStep / nominal);
  }
  for (const auto& e : rec.Of('e')) steps.push_back(e.phaseStep / nominal);
  return steps;
}

// However large the phase errors and the gain, phaseStep stays within 10 % of
// nominal.
TEST(PhaseLock, FrequencyCorrectionStaysWithinTenPercent) {
  const float gains[] = {1e3f, -1e3f, 1e30f, -1e30f, std::numeric_limits<float>::infinity()};
  for (const double toneFactor : {1.0, 1.08, 0.85}) {
    for (const float afcGain : gains) {
      SCOPED_TRACE(testing::Message() << "tone x" << toneFactor << ", afcGain " << afcGain);
      for (const double s : PhaseStepsSeen(toneFactor, afcGain)) {
        EXPECT_TRUE(s >= 0.9 - 1e-6 && s <= 1.1 + 1e-6) << s;
      }
    }
  }
}

// A NaN gain must not slip through the clamping comparisons: the band holds
// for every gain, or the clock would stop for the rest of the run.
TEST(PhaseLock, NanGainStaysWithinTenPercent) {
  for (const double s : PhaseStepsSeen(1.0, std::numeric_limits<float>::quiet_NaN())) {
    ASSERT_TRUE(s >= 0.9 - 1e-6 && s <= 1.1 + 1e-6) << s;
  }
}

// With the frequency correction on, the clock takes the tone's frequency, and
// lines then end every 1200 periods of the received tone, not of the nominal.
TEST(PhaseLock, ConvergesToTheReceivedSubcarrierAfterLineSync) {
  for (const double factor : {1.0, 1.004, 0.997}) {
    SCOPED_TRACE(factor);
    DecoderRun run;
    run.parameters().lockMode = 1;
    run.parameters().afcGain = 0.002f;
    ASSERT_EQ(run.SetUp(), 0);
    test::SyncRecorder rec(run.decoder());
    run.decoder().SetTrace(&rec);
    run.decoder().ManualSync();
    ASSERT_EQ(run.Feed(test::Tone(2400 * factor, 0.5, 40, 1.0)), 0);
    EXPECT_NEAR(run.decoder().frontEnd().phaseStep / (Nominal() * factor), 1.0, 2e-4);
    const auto ends = rec.Of('e');
    ASSERT_GT(ends.size(), 20u);
    const double spacing = 1200 * test::kFs / (2400 * factor);
    for (size_t i = ends.size() - 10; i < ends.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(ends[i].sample - ends[i - 1].sample), spacing, 2.0);
    }
  }
}

}  // namespace
}  // namespace tolma::engine
