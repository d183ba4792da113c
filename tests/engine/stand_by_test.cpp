// Stand-by: the start detectors, the end-of-picture watches, the hand
// commands and the stand-by status text.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "decoder_fixture.h"
#include "engine/stand_by.h"
#include "resources/command_id.h"

namespace tolma::engine {
namespace {

using test::DecoderRun;
using test::kBlock;
using test::kFs;

constexpr double kTwoPi = 2 * std::numbers::pi;

// A 2400 Hz subcarrier whose envelope carries a tone (depth 0 for none).
std::vector<float> ModulatedCarrier(double amplitude, double toneHz, double depth, int blocks) {
  // The cast comes before the product, so the sample count is worked out in size_t and not in int.
  std::vector<float> s(static_cast<size_t>(blocks) * kBlock);
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = n / kFs;
    // With depth 0.5 the envelope runs from 0.5 to 1.5, so at amplitude 1.0 the peaks reach 1.5.
    // With depth 0 it stays at 1 and a plain carrier is left.
    const double envelope = 1 + depth * std::sin(kTwoPi * toneHz * t);
    s[n] = static_cast<float>(amplitude * envelope * std::sin(kTwoPi * 2400 * t));
  }
  return s;
}

// A fax tone whose frequency swings around centreHz, by deviationHz at each
// modulating frequency.
std::vector<float> FmTones(double centreHz, const std::vector<std::pair<double, double>>& swings,
                           int blocks) {
  std::vector<float> s(static_cast<size_t>(blocks) * kBlock);
  // The frequency changes from sample to sample, so the phase is summed step by step. Taking sin(2
  // pi f t) with the momentary f would make the phase jump about as t grows, and the swing would
  // no longer be the given deviation.
  double phase = 0;
  for (size_t n = 0; n < s.size(); ++n) {
    const double t = n / kFs;
    double f = centreHz;
    for (const auto& [hz, deviation] : swings) f += deviation * std::sin(kTwoPi * hz * t);
    phase += kTwoPi * f / kFs;
    s[n] = static_cast<float>(0.8 * std::sin(phase));
  }
  return s;
}

// Points into the vector's own storage, so the signal must outlive the pointer and hold at least b
// + 1 whole blocks.
const float* BlockOf(const std::vector<float>& s, int b) {
  return s.data() + static_cast<size_t>(b) * kBlock;
}

// Small counts let a start or an end come within a few blocks. The start tone's hold count of 4
// differs from its start count of 3, so a test can tell which of them was loaded. A toneSquelch of
// -1 turns the squelch on, 0 turns it off.
config::StartupSettings Thresholds() {
  config::StartupSettings s;
  s.subcarrierStartLevel = 1.0f;
  s.subcarrierStartCount = 3;
  s.subcarrierHoldCount = 3;
  s.startTone1Level = 1.0f;
  s.startTone2Level = 1.0f;
  s.stopToneLevel = 1.0f;
  s.startToneCount = 3;
  s.startToneHoldCount = 4;
  s.toneSquelch = -1;
  return s;
}

// Each test gets a fresh DecoderRun, so no detector state passes from one to the next. SetUp is
// left to Start, as the detectors are armed and run here before any picture is set up.
class StandBy : public testing::Test {
 protected:
  explicit StandBy(const config::StartupSettings& s = Thresholds()) : run_(s) {}

  StandByState& sb() { return run_.status().standBy; }
  Decoder& decoder() { return run_.decoder(); }

  // Start detection over the blocks until a start; the modes it returned.
  std::vector<uint16_t> Detect(const std::vector<float>& s, bool startTone) {
    // Ends with the first non-zero mode, so back() gives the start mode if there was one and 0
    // otherwise. Samples after the last whole block are not used; a signal shorter than one block
    // gives an empty list, on which back() must not be called.
    std::vector<uint16_t> modes;
    for (int b = 0; b < static_cast<int>(s.size() / kBlock); ++b) {
      const uint16_t mode = startTone
                                ? decoder().StartToneDetector(BlockOf(s, b), run_.status())
                                : decoder().SubcarrierStartDetector(BlockOf(s, b), run_.status());
      modes.push_back(mode);
      if (mode != 0) break;
    }
    return modes;
  }

  // The automatic start as the capture does it.
  void Start(uint16_t mode) {
    // ASSERT_EQ returns from the function it stands in, which therefore has to be void. The run
    // mode is set only once the setup has succeeded.
    ASSERT_EQ(run_.SetUp(), 0);
    run_.status().runMode = mode;
  }

  DecoderRun run_;
};

TEST_F(StandBy, ArmingSetsScaleAndDivisor) {
  struct Case {
    bool startTone;
    int16_t fmMode;
    float sampleScale;
    float divisor;
  };
  const Case cases[] = {
      {false, 0, 128 / 1.5f, 8000}, {true, 0, 128 / 1.5f, 8000}, {true, 1, 128, 16000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start tone " << c.startTone << " fm " << c.fmMode);
    run_.parameters().fmMode = c.fmMode;
    // Values left over from an earlier detection, written anew for each case since all cases share
    // one run; arming has to clear both.
    sb().detectLevel1 = 3;
    sb().secondStartTone = 1;
    decoder().ArmStandBy(c.startTone, run_.status());
    EXPECT_FLOAT_EQ(run_.status().sampleScale, c.sampleScale);
    EXPECT_EQ(sb().toneLevelDivisor, c.divisor);
    EXPECT_EQ(sb().detectLevel1, 0);
    EXPECT_EQ(sb().secondStartTone, 0);
  }
}

TEST_F(StandBy, SubcarrierStartsInTheFourthBlock) {
  decoder().ArmStandBy(false, run_.status());
  // Noise alone never counts.
  const uint64_t seed = 17;
  SCOPED_TRACE(testing::Message() << "noise seed " << seed);
  // Nothing is re-armed between the noise and the carrier below, so the carrier's count starts
  // from the 0 that the noise left.
  EXPECT_EQ(Detect(test::Noise(seed, 0.4, 3), false), (std::vector<uint16_t>{0, 0, 0}));
  EXPECT_LT(sb().detectLevel1, 0.5f);
  EXPECT_EQ(sb().detectCount1, 0);

  const std::vector<float> carrier = ModulatedCarrier(1.0, 0, 0, 6);
  std::vector<int16_t> counts;
  // One step a block: three blocks bring the count to the start count of 3 without a start, and
  // only the next detection, which goes beyond it, gives the picture mode.
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(decoder().SubcarrierStartDetector(BlockOf(carrier, b), run_.status()), 0);
    counts.push_back(sb().detectCount1);
  }
  EXPECT_EQ(counts, (std::vector<int16_t>{1, 2, 3}));
  EXPECT_GT(sb().detectLevel1, 2.0f);
  EXPECT_EQ(decoder().SubcarrierStartDetector(BlockOf(carrier, 3), run_.status()),
            kSubcarrierPicture);
  EXPECT_EQ(sb().detectCount1, 3);  // the hold count
}

// The detector evaluates twice a block, so one block of tone gives a count of 2. The second block
// brings the third and fourth evaluations, and the fourth passes the start count of 3.
TEST_F(StandBy, StartToneCountsBothHalves) {
  decoder().ArmStandBy(true, run_.status());
  const std::vector<float> tone1 = ModulatedCarrier(1.0, 300, 0.5, 3);
  EXPECT_EQ(decoder().StartToneDetector(BlockOf(tone1, 0), run_.status()), 0);
  EXPECT_EQ(sb().detectCount1, 2);
  EXPECT_EQ(sb().detectCount2, 0);
  EXPECT_GT(sb().detectLevel1, 1.0f);
  EXPECT_EQ(decoder().StartToneDetector(BlockOf(tone1, 1), run_.status()), kStartTonePicture);
  EXPECT_EQ(sb().secondStartTone, 0);
  EXPECT_EQ(sb().detectCount1, 4);  // the hold count
  EXPECT_EQ(sb().detectCount2, 0);
}

TEST_F(StandBy, SecondToneDecidesWhenStronger) {
  decoder().ArmStandBy(true, run_.status());
  // A lead for the first tone, to show that an earlier count does not decide. The 675 Hz tone
  // still starts the picture in the second block, and the hold count goes into detectCount1
  // whichever tone it was.
  sb().detectCount1 = 1;
  const std::vector<float> tone2 = ModulatedCarrier(1.0, 675, 0.5, 3);
  EXPECT_EQ(Detect(tone2, true), (std::vector<uint16_t>{0, kStartTonePicture}));
  EXPECT_EQ(sb().secondStartTone, 1);
  EXPECT_EQ(sb().detectCount1, 4);
  EXPECT_EQ(sb().detectCount2, 0);
}

// Each case runs one block, that is two evaluations, from a count of 1. If both count up the
// result is 3; if the squelch blocks both, the count falls to 0 and stops there instead of going
// to -1.
TEST_F(StandBy, GuardsBlockCountingOnlyInFmWithSquelch) {
  enum class Input { StartTone, StartToneAndGuardTone, Noise };
  struct Case {
    int16_t fmMode;
    int16_t toneSquelch;
    Input input;
    int16_t squelchOn;
    int16_t count1;  // after one block, from 1
  };
  // A 300 Hz start tone over the whole black-to-white swing, alone, with a
  // strong 1000 Hz component, or noise instead; on the frequency (FM) or on
  // the subcarrier's envelope (AM). The levels of all three pass the low
  // threshold: only the squelch tells them apart, and what it blocks counts
  // down.
  const Case cases[] = {{1, -1, Input::StartTone, 0, 3},
                        {1, -1, Input::StartToneAndGuardTone, 1, 0},
                        {1, -1, Input::Noise, 1, 0},
                        {1, 0, Input::StartToneAndGuardTone, 0, 3},
                        {1, 0, Input::Noise, 0, 3},
                        {0, -1, Input::StartToneAndGuardTone, 0, 3},
                        {0, 0, Input::StartToneAndGuardTone, 0, 3}};
  const uint64_t seed = 23;
  SCOPED_TRACE(testing::Message() << "noise seed " << seed);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fm " << c.fmMode << " squelch " << c.toneSquelch
                                    << " input " << static_cast<int>(c.input));
    config::StartupSettings s = Thresholds();
    s.toneSquelch = c.toneSquelch;
    // Above the 3 that one block can reach, so no start replaces the count with the hold count
    // before it is checked.
    s.startToneCount = 10;
    s.startTone1Level = 0.3f;
    DecoderRun run(s);
    run.parameters().fmMode = c.fmMode;
    run.decoder().ArmStandBy(true, run.status());
    StandByState& sb = run.status().standBy;
    sb.detectCount1 = 1;
    const bool guard = c.input == Input::StartToneAndGuardTone;
    std::vector<float> x;
    if (c.input == Input::Noise) {
      x = test::Noise(seed, 0.4, 1);
    } else if (c.fmMode != 0) {
      // Without the guard tone the second swing has deviation 0 and adds nothing, leaving 1600 to
      // 2200 Hz. With it the two swings together can reach 800 Hz either side of 1900.
      x = FmTones(1900, {{300, 300}, {1000, guard ? 500 : 0}}, 1);
    } else {
      x = ModulatedCarrier(1.0, 300, 0.5, 1);
      const std::vector<float> g = ModulatedCarrier(1.0, 1000, guard ? 0.5 : 0, 1);
      // Both signals have the same carrier phase, so their mean is one carrier of amplitude 1
      // whose envelope holds each tone at half its depth: 0.5 becomes 0.25 for 300 Hz and for 1000
      // Hz.
      for (size_t n = 0; n < x.size(); ++n) x[n] = 0.5f * (x[n] + g[n]);
    }
    run.decoder().StartToneDetector(x.data(), run.status());
    EXPECT_EQ(sb.squelchOn, c.squelchOn) << "level " << sb.detectLevel1;
    EXPECT_GT(sb.detectLevel1, s.startTone1Level);
    EXPECT_EQ(sb.detectCount1, c.count1) << "level " << sb.detectLevel1;
  }
}

// The start block's sums carry into the watch's first evaluation.
TEST_F(StandBy, SubcarrierWatchEndsThePictureWhenTheCarrierGoes) {
  decoder().ArmStandBy(false, run_.status());
  const std::vector<float> carrier = ModulatedCarrier(1.0, 0, 0, 8);
  ASSERT_EQ(Detect(carrier, false).back(), kSubcarrierPicture);
  Start(kSubcarrierPicture);
  // Emptied so that the entries checked at the end can only have been made after this point.
  run_.window().menuEnabled.clear();

  // Detection used blocks 0 to 3, so the picture goes on with block 4 and the carrier runs through
  // without a break. While it lasts, the count stays at the hold count of 3.
  for (int b = 4; b < 8; ++b) decoder().ProcessBlock(BlockOf(carrier, b), run_.status());
  EXPECT_EQ(sb().detectCount1, 3);
  EXPECT_EQ(run_.status().runMode, kSubcarrierPicture);

  const uint64_t seed = 5;
  SCOPED_TRACE(testing::Message() << "noise seed " << seed);
  const std::vector<float> noise = test::Noise(seed, 0.4, 4);
  std::vector<int16_t> counts;
  // Stops at the block that ends the picture, so the list also shows that the end comes in the
  // same block as the count of 0.
  for (int b = 0; b < 4 && run_.status().runMode == kSubcarrierPicture; ++b) {
    decoder().ProcessBlock(BlockOf(noise, b), run_.status());
    counts.push_back(sb().detectCount1);
  }
  // The first noise block still judges the last carrier block.
  EXPECT_EQ(counts, (std::vector<int16_t>{3, 2, 1, 0}));
  EXPECT_EQ(run_.status().runMode, kSubcarrierPictureEnded);
  EXPECT_TRUE(run_.window().menuEnabled.at(resources::kActive));
  EXPECT_FALSE(run_.window().menuEnabled.at(resources::kStandBy));
}

TEST_F(StandBy, StandByCommandEndsASubcarrierPictureAtTheNextBlock) {
  decoder().ArmStandBy(false, run_.status());
  const std::vector<float> carrier = ModulatedCarrier(1.0, 0, 0, 6);
  ASSERT_EQ(Detect(carrier, false).back(), kSubcarrierPicture);
  Start(kSubcarrierPicture);
  decoder().ProcessBlock(BlockOf(carrier, 4), run_.status());
  // The carrier is still there in the next block, so it is the command and not a lost signal that
  // ends the picture.
  ForceStandBy(sb());
  decoder().ProcessBlock(BlockOf(carrier, 5), run_.status());
  EXPECT_EQ(run_.status().runMode, kSubcarrierPictureEnded);
  EXPECT_EQ(sb().detectCount1, 0);
}

TEST_F(StandBy, StopToneEndsThePicture) {
  decoder().ArmStandBy(true, run_.status());
  // Stands in for a detected start by setting the hold count directly, so the watch begins with
  // four steps to go.
  sb().detectCount1 = 4;
  Start(kStartTonePicture);
  const std::vector<float> plain = ModulatedCarrier(1.0, 0, 0, 2);
  for (int b = 0; b < 2; ++b) decoder().ProcessBlock(BlockOf(plain, b), run_.status());
  EXPECT_EQ(sb().detectCount1, 4);
  EXPECT_LT(sb().detectLevel1, 1.0f);
  EXPECT_EQ(run_.status().runMode, kStartTonePicture);

  // Four evaluations above the level, two a block.
  const std::vector<float> stop = ModulatedCarrier(1.0, 450, 0.5, 3);
  // The picture must outlast two whole blocks of stop tone and end in the third, when the count
  // has gone from 4 to 0.
  decoder().ProcessBlock(BlockOf(stop, 0), run_.status());
  decoder().ProcessBlock(BlockOf(stop, 1), run_.status());
  EXPECT_EQ(run_.status().runMode, kStartTonePicture);
  EXPECT_GT(sb().detectLevel1, 1.0f);
  decoder().ProcessBlock(BlockOf(stop, 2), run_.status());
  EXPECT_EQ(run_.status().runMode, kStartTonePictureEnded);
  EXPECT_EQ(sb().detectCount1, 0);
  EXPECT_TRUE(run_.window().menuEnabled.at(resources::kActive));
  EXPECT_FALSE(run_.window().menuEnabled.at(resources::kStandBy));
}

// A run stopped earlier in the notification stays stopped.
TEST_F(StandBy, WatchClearsOnlyThePictureFlag) {
  decoder().ArmStandBy(false, run_.status());
  // RunActive is already cleared here and must stay so. A watch that assigned
  // kSubcarrierPictureEnded as a whole, instead of clearing one flag, would set it again.
  Start(kSubcarrierPicture & ~RunActive);
  // Already below zero, so a single block of silence is enough to end the picture.
  sb().detectCount1 = -1;
  decoder().ProcessBlock(test::Silence(1).data(), run_.status());
  EXPECT_EQ(run_.status().runMode, kSubcarrierPictureEnded & ~RunActive);
}

TEST_F(StandBy, ActiveSetsTheLargerCounter) {
  struct Case {
    int16_t count1, count2, after1, after2;
  };
  // Equal counters, as in 0 and 0 or 5 and 5, go to the first one. The second is set to 100 only
  // if it is strictly larger, as with -1 and 0, and the other counter keeps its value.
  const Case cases[] = {{0, 0, 100, 0}, {2, 5, 2, 100}, {5, 5, 100, 5}, {-1, 0, -1, 100}};
  for (const Case& c : cases) {
    StandByState s;
    s.detectCount1 = c.count1;
    s.detectCount2 = c.count2;
    ForceActive(s);
    EXPECT_EQ(s.detectCount1, c.after1) << c.count1 << "+" << c.count2;
    EXPECT_EQ(s.detectCount2, c.after2) << c.count1 << "+" << c.count2;
  }
}

TEST_F(StandBy, ActiveStartsAtTheNextDetection) {
  decoder().ArmStandBy(true, run_.status());
  // Makes the second counter the larger, so the command picks the second tone. Silence could not
  // start a picture by itself; the forced count of 100 lies far above the start count of 3.
  sb().detectCount2 = 1;
  ForceActive(sb());
  EXPECT_EQ(decoder().StartToneDetector(test::Silence(1).data(), run_.status()), kStartTonePicture);
  EXPECT_EQ(sb().secondStartTone, 1);

  decoder().ArmStandBy(false, run_.status());
  ForceActive(sb());
  EXPECT_EQ(decoder().SubcarrierStartDetector(test::Silence(1).data(), run_.status()),
            kSubcarrierPicture);
}

TEST_F(StandBy, StatusTextWaitsOutTheTitleHold) {
  platform::headless::HeadlessWindow& w = run_.window();
  sb().detectLevel1 = 0.25f;
  sb().detectLevel2 = 1.5f;
  sb().squelchOn = 1;
  sb().detectCount1 = 3;
  sb().detectCount2 = 2;
  sb().standByTitleHold = kSavedPictureTitleHold;
  w.title = "saved";
  // The hold lasts six calls: five leave the title alone, and the sixth uses up the hold and
  // writes the status. From then on each call writes, as the one with toggle 0 shows.
  for (int n = 1; n <= 5; ++n) ShowStandByStatus(sb(), 1, w);
  EXPECT_EQ(w.title, "saved");
  ShowStandByStatus(sb(), 1, w);
  EXPECT_EQ(w.title, "Stand-By Toggle=1 s0.25 s1.50 Squ1 nc3+2");
  EXPECT_EQ(sb().standByTitleHold, 0);
  w.title.clear();
  ShowStandByStatus(sb(), 0, w);
  EXPECT_EQ(w.title, "Stand-By Toggle=0 s0.25 s1.50 Squ1 nc3+2");
}

}  // namespace
}  // namespace tolma::engine
