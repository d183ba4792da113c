// Line synchronisation: burst detection and its counting of pulses on time,
// off time and missing, and Manual Sync.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "decoder_fixture.h"

namespace tolma::engine {
namespace {

using test::DecoderRun;
using test::kBlock;

constexpr double kSamplesPerPeriod = test::kFs / 2400;
constexpr double kLineSamples = 1200 * kSamplesPerPeriod;

// A 2400 Hz subcarrier that is off except for sync bursts: seven periods of
// 1040 Hz on-off keying starting at each given time (in lines).
std::vector<float> BurstSignal(const std::vector<double>& burstLines, int blocks) {
  std::vector<float> s(static_cast<size_t>(blocks) * kBlock, 0.0f);
  const double burstSamples = 7 * test::kFs / 1040;
  for (const double line : burstLines) {
    const double start = line * kLineSamples;
    for (int64_t n = static_cast<int64_t>(std::ceil(start)); n < start + burstSamples; ++n) {
      if (n < 0 || n >= static_cast<int64_t>(s.size())) continue;
      const double t = (static_cast<double>(n) - start) / test::kFs;
      const double key = std::sin(2 * std::numbers::pi * 1040 * t) >= 0 ? 1.0 : 0.0;
      s[static_cast<size_t>(n)] =
          static_cast<float>(0.8 * key * std::sin(2 * std::numbers::pi * 2400 * n / test::kFs));
    }
  }
  return s;
}

std::vector<int> States(const std::vector<test::SyncRecorder::Event>& events) {
  std::vector<int> out;
  for (const auto& e : events) out.push_back(e.syncState);
  return out;
}

TEST(BurstSync, FiveBurstsOnTimeGiveLineSync) {
  DecoderRun run;
  ASSERT_EQ(run.SetUp(), 0);
  test::SyncRecorder rec(run.decoder());
  run.decoder().SetTrace(&rec);
  std::vector<double> lines;
  for (int k = 0; k < 8; ++k) lines.push_back(0.3 + k);
  run.Feed(BurstSignal(lines, 6));

  const auto pulses = rec.Of('p');
  ASSERT_EQ(States(pulses), (std::vector<int>{1, 2, 3, 4, 5}));
  const auto syncs = rec.Of('s');
  ASSERT_EQ(syncs.size(), 1u);
  EXPECT_EQ(syncs[0].sample, pulses.back().sample);
  EXPECT_EQ(syncs[0].linePosition, 10.0f);
  // The line is taken to start 10 periods before the pulse; 11 periods of
  // samples are skipped.
  EXPECT_EQ(syncs[0].lineFill, static_cast<int32_t>(11 * kSamplesPerPeriod));
  EXPECT_EQ(run.decoder().lineSync().lineSynced, 1);
  EXPECT_FALSE(run.window().menuEnabled[15]);
  EXPECT_FALSE(run.window().menuEnabled[25]);
}

// Bursts 1..3 on time; the fourth 60 periods early (off time) and the one
// expected after it missing; then regular again.
TEST(BurstSync, EarlyAndMissingPulsesEachCostOneStep) {
  DecoderRun run;
  ASSERT_EQ(run.SetUp(), 0);
  test::SyncRecorder rec(run.decoder());
  run.decoder().SetTrace(&rec);
  const double early = 60.0 / 1200;
  run.Feed(BurstSignal({0.3, 1.3, 2.3, 3.3 - early, 4.3, 5.3, 6.3, 7.3, 8.3}, 8));

  const auto pulses = rec.Of('p');
  EXPECT_EQ(States(pulses), (std::vector<int>{1, 2, 3, 2, 2, 3, 4, 5}));
  ASSERT_GE(pulses.size(), 4u);
  // The off-time pulse leaves the line position alone.
  EXPECT_GT(pulses[3].linePosition, 1100);
  EXPECT_LT(pulses[3].linePosition, 1160);

  const auto missing = rec.Of('m');
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].syncState, 1);
  EXPECT_GE(missing[0].linePosition, 40);
  EXPECT_LT(missing[0].linePosition, 41);
  EXPECT_EQ(rec.Of('s').size(), 1u);
}

// Manual Sync completes line sync at the next sample, from wherever the line
// buffer stood.
TEST(ManualSync, LineSyncAtTheNextSample) {
  struct Case {
    int16_t faxSyncMode;
    int16_t fmMode;
    float linePosition;
    int periodsSkipped;
  };
  const Case cases[] = {
      {0, 0, 10, 11}, {1, 0, 20, 21}, {2, 0, 20, 21}, {0, 1, 10, 11}, {1, 1, 20, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "faxSyncMode " << c.faxSyncMode << " fmMode " << c.fmMode);
    DecoderRun run;
    run.parameters().faxSyncMode = c.faxSyncMode;
    run.parameters().fmMode = c.fmMode;
    ASSERT_EQ(run.SetUp(), 0);
    test::SyncRecorder rec(run.decoder());
    run.decoder().SetTrace(&rec);
    run.Feed(test::Silence(1));
    ASSERT_EQ(run.decoder().lineSync().lineSynced, 0);
    const int32_t fillBefore = run.decoder().lineFill();
    run.decoder().ManualSync();
    run.Feed(test::Silence(1));

    const auto syncs = rec.Of('s');
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].sample, kBlock);
    EXPECT_EQ(syncs[0].linePosition, c.linePosition);
    EXPECT_EQ(syncs[0].lineFill,
              fillBefore + 1 + static_cast<int32_t>(c.periodsSkipped * kSamplesPerPeriod));
  }
}

}  // namespace
}  // namespace tolma::engine
