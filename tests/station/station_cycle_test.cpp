// Unattended reception on synthesised audio replayed as if live: the start
// detectors, the end watches, the automatic names and what each picture
// leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/sound_card_commands.h"
#include "acquisition/wave_fixture.h"
#include "cli/cli_run.h"
#include "engine/stand_by.h"
#include "support/similarity.h"
#include "synth/wefax_signal.h"

namespace tolma {
namespace {

using engine::kStartTonePicture;
using engine::kSubcarrierPicture;
using engine::kWaitingForStartTone;
using engine::kWaitingForSubcarrier;
using test::LiveStation;
using test::StationFolder;

constexpr uint64_t kSeed = 7;
constexpr int kBlockBytes16 = 2 * engine::kBlockSamples;

using test::SubcarrierSettings;

// The saved picture is the one Start Processing makes of the saved audio.
void ExpectPictureIsDecodeOfWave(const config::StartupSettings& settings,
                                 const config::ParameterSet& parameters, const std::string& stamp) {
  const std::string bmp = "bmp/" + stamp + ".bmp";
  const std::string wav = "wav/" + stamp + ".wav";
  SCOPED_TRACE(bmp + " from " + wav);
  EXPECT_TRUE(test::WaveFileComplete(wav, 2));
  test::Harness fresh(settings);
  fresh.program->parameters = parameters;
  test::DecodeFile(*fresh.program, wav);
  ASSERT_EQ(fresh.program->picture.pictureValid, 1);
  EXPECT_EQ(test::ReadBytes(bmp), test::SavedBitmap(*fresh.program));
}

int64_t DataBytes(const std::string& wav) {
  return static_cast<int64_t>(std::filesystem::file_size(wav)) - acquisition::kWaveHeaderBytes;
}

TEST(StandByCycle, TwoPassesGiveTwoPicturesAndTheirAudio) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  StationFolder folder("standby");
  test::WriteWave("two.wav", test::TwoPasses(24, kSeed));
  LiveStation station(SubcarrierSettings(), "two.wav");
  acquisition::StartAtSubcarrier(*station.program, {.bitmap = true, .wave = true});
  ASSERT_EQ(station.program->run.status.runMode, kWaitingForSubcarrier);
  station.RunToEnd();

  // Both in the minute of the clock: the second one is the second of that minute.
  EXPECT_EQ(test::FilesIn("bmp"), (std::vector<std::string>{"05231430-2.bmp", "05231430.bmp"}));
  ASSERT_EQ(test::FilesIn("wav"), (std::vector<std::string>{"05231430-2.wav", "05231430.wav"}));
  for (const char* stamp : {"05231430", "05231430-2"}) {
    ExpectPictureIsDecodeOfWave(SubcarrierSettings(), station.program->parameters, stamp);
  }
  EXPECT_TRUE(station.window.messages.empty());
}

// The pass begins with the first block and ends inside block 11; noise follows.
TEST(StandByCycle, StartsAfterTheCountAndEndsWhenTheSubcarrierGoes) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  StationFolder folder("standby");
  constexpr int kLastPassBlock = 11;
  std::vector<float> audio = test::AptPass(16);
  ASSERT_EQ(audio.size() / engine::kBlockSamples + 1, size_t{kLastPassBlock});
  test::Append(audio, test::Noise(15, kSeed));
  test::WriteWave("pass.wav", audio);
  constexpr int16_t kHold = 5;
  LiveStation station(SubcarrierSettings(3, kHold), "pass.wav");
  acquisition::StartAtSubcarrier(*station.program, {.wave = true});
  station.RunToEnd();

  const int start = station.FirstWith(kSubcarrierPicture);
  EXPECT_EQ(start, 4) << "the count must exceed 3";
  const int end = station.FirstWith(kWaitingForSubcarrier, start);
  // The watch judges each block at the first sample of the next one; then
  // the hold count runs down one a block.
  EXPECT_GE(end, kLastPassBlock + kHold);
  EXPECT_LE(end, kLastPassBlock + kHold + 1);
  EXPECT_EQ(station.FirstWith(kSubcarrierPicture, end), 0) << "noise starts nothing";
  // The start block is not saved; every block of the picture up to the end is.
  ASSERT_EQ(test::FilesIn("wav"), std::vector<std::string>{"05231430.wav"});
  EXPECT_EQ(DataBytes("wav/05231430.wav"), int64_t{end - start} * kBlockBytes16);
  EXPECT_TRUE(test::WaveFileComplete("wav/05231430.wav", 2));
  // Why it ended stays the title for five notifications.
  ASSERT_GT(station.titles.size(), static_cast<size_t>(end + 6));
  const std::string ended = "05231430 signal lost, " +
                            std::to_string(station.program->decoder.progress().pictureLineCount) +
                            " lines";
  for (int n = end; n < end + 6; ++n) EXPECT_EQ(station.titles[n - 1], ended) << n;
  EXPECT_EQ(station.titles[end + 5].rfind("Stand-By Toggle=", 0), 0u) << station.titles[end + 5];
}

TEST(StandByCycle, FullPictureWaitsAgainAndRestartsWhileTheSubcarrierStays) {
  StationFolder folder("standby");
  test::WriteWave("long.wav", test::AptPass(40));
  config::StartupSettings settings = SubcarrierSettings(2, 5);
  settings.bitmapKBytes = 10;  // 10 lines of 1000 pixels
  LiveStation station(settings, "long.wav");
  acquisition::StartAtSubcarrier(*station.program, {.bitmap = true});
  station.RunToEnd();

  const int first = station.FirstWith(kSubcarrierPicture);
  const int full = station.FirstWith(kWaitingForSubcarrier, first);
  ASSERT_GT(full, first);
  EXPECT_EQ(station.FirstWith(kSubcarrierPicture, full), full + 3)
      << "a new picture after subcarrierStartCount + 1 notifications";
  const std::vector<std::string> saved = test::FilesIn("bmp");
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[0], "05231430-2.bmp");
  EXPECT_EQ(saved.back(), "05231430.bmp");
  test::Bmp firstBmp{test::ReadBytes("bmp/05231430.bmp")};
  EXPECT_TRUE(firstBmp.Consistent());
  EXPECT_EQ(firstBmp.Height(), 10);
  EXPECT_TRUE(test::FilesIn("wav").empty());
}

TEST(StandByCycle, ActiveWhileWaitingStartsAtTheNextNotification) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  StationFolder folder("standby");
  test::WriteWave("noise.wav", test::Noise(8, kSeed));
  LiveStation station(SubcarrierSettings(), "noise.wav");
  station.beforeEach = [&station](int n) {
    if (n == 4) acquisition::ForceActive(*station.program);
  };
  acquisition::StartAtSubcarrier(*station.program, {});
  station.RunToEnd();
  EXPECT_EQ(station.FirstWith(kSubcarrierPicture), 4);
}

TEST(StandByCycle, StandByDuringAPictureEndsItAtTheNextBlock) {
  StationFolder folder("standby");
  test::WriteWave("long.wav", test::AptPass(30));
  LiveStation station(SubcarrierSettings(2, 5), "long.wav");
  int forcedAt = 0;
  station.beforeEach = [&](int n) {
    if (forcedAt == 0 && station.program->run.status.runMode == kSubcarrierPicture &&
        n >= station.FirstWith(kSubcarrierPicture) + 3) {
      forcedAt = n;
      acquisition::ForceStandBy(*station.program);
    }
  };
  acquisition::StartAtSubcarrier(*station.program, {});
  station.RunToEnd();
  ASSERT_GT(forcedAt, 0);
  EXPECT_EQ(station.modes[forcedAt - 1], kWaitingForSubcarrier);
  EXPECT_EQ(station.FirstWith(kSubcarrierPicture, forcedAt), forcedAt + 3)
      << "the subcarrier is still there";
}

// A fax broadcast: start tone, phasing, picture, stop tone. IOC 288 starts
// on the second tone, which halves the picture width.
struct ToneCase {
  int ioc;
  int16_t secondStartTone;
  int32_t width;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
  *os << "IOC " << c.ioc;
}

class StandByStartTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(StandByStartTone, OneBroadcastIsOnePictureEndedByTheStopTone) {
  const ToneCase c = GetParam();
  StationFolder folder("standby-tone-" + std::to_string(c.ioc));
  synth::WefaxOptions o;
  o.phasing = synth::WefaxPhasing::Bw;
  o.lineMark = synth::WefaxLineMark::Bw;
  o.ioc = c.ioc;
  o.lines = 30;
  o.phasingLines = 10;
  o.leadSeconds = 3;
  o.tailSeconds = 4;
  const synth::Recording recording = synth::SynthesiseWefax(o);
  test::WriteWave("fax.wav", recording.samples);
  config::StartupSettings settings;
  ASSERT_NE(settings.toneSquelch, 0) << "the squelch lets a clean start tone through";
  settings.startToneCount = 3;
  settings.startToneHoldCount = 5;
  LiveStation station(settings, "fax.wav");
  config::ParameterSet& p = station.program->parameters;
  p.fmMode = 1;
  p.faxSyncMode = 1;
  p.pixelsPerLine = 1810;
  acquisition::StartAtStartTone(*station.program, {.bitmap = true, .wave = true});
  ASSERT_EQ(station.program->run.status.runMode, kWaitingForStartTone);
  station.RunToEnd();

  const int start = station.FirstWith(kStartTonePicture);
  ASSERT_GT(start, 0);
  EXPECT_EQ(station.program->run.status.standBy.secondStartTone, c.secondStartTone);
  EXPECT_GT(station.FirstWith(kWaitingForStartTone, start), 0) << "the stop tone ends it";
  ASSERT_EQ(test::FilesIn("bmp"), std::vector<std::string>{"05231430.bmp"});
  ASSERT_EQ(test::FilesIn("wav"), std::vector<std::string>{"05231430.wav"});
  const test::Bmp bmp{test::ReadBytes("bmp/05231430.bmp")};
  EXPECT_TRUE(bmp.Consistent());
  EXPECT_EQ(bmp.Width(), c.width);
  // The FM front end comes from the detector's last samples, not from
  // rest, so a decode of the saved audio may place the lines a little
  // differently; the picture must still be the one broadcast.
  const double correlation =
      test::AlignedCorrelation(test::DecodedLevels(station.program->picture, true),
                               test::TruthLevels(recording.truth, c.width));
  std::printf("IOC %d: correlation with the truth %.3f\n", c.ioc, correlation);
  EXPECT_GE(correlation, 0.8);
}

INSTANTIATE_TEST_SUITE_P(Ioc, StandByStartTone,
                         ::testing::Values(ToneCase{576, 0, 1810}, ToneCase{288, 1, 905}),
                         [](const auto& param) { return "Ioc" + std::to_string(param.param.ioc); });

}  // namespace
}  // namespace tolma
