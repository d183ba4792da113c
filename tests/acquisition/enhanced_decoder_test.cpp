// The enhanced decoder's plumbing, with a test receiver: the samples it is
// given, the rows its lines become, the end of the picture and stand-by.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/file_run.h"
#include "acquisition/run_control.h"
#include "acquisition/sound_card_commands.h"
#include "engine/stand_by.h"
#include "live_station.h"
#include "support/decode_harness.h"
#include "test_receiver.h"
#include "wave_fixture.h"

namespace tolma {
namespace {

constexpr int kBlocks = 10;  // 81920 samples: 14 lines of 5512.5 samples
// 81920 / 5512.5 is 14.86, and only whole lines count.
constexpr int kLines = 14;

// Writes to a fixed name in the current folder, so the caller must have entered its temporary
// folder first. The path returned is relative and holds only while that folder is current.
std::string SilenceFile(uint16_t bytesPerSample = 2) {
  const std::string path = "in.wav";
  const size_t bytes = size_t{kBlocks} * engine::kBlockSamples * bytesPerSample;
  test::WriteBytes(path, test::WaveBytes(bytesPerSample, test::Silence(bytes, bytesPerSample)));
  return path;
}

// Pixel x of row `row` of the finished picture (8 bits a pixel).
int Pixel(const picture::PictureStore& pic, int row, int x) {
  // Rows are counted from bitsOffset in the order they lie in memory. Nothing is checked against
  // the size of the store, so callers stay within linesInPicture and the line width.
  return pic.bits[static_cast<size_t>(pic.bitsOffset + row * pic.rowStride + x)];
}

TEST(EnhancedDecoder, PlacedLevelsBecomeTheRowsTheParametersAskFor) {
  struct Case {
    const char* name;
    int16_t fmMode, syncDemod, width, northToSouth;
    float yCompression, amplitude, offset;
  };
  // Each case moves away from the plain first one in a few parameters: demodulation, width,
  // direction, line compression, or amplitude and offset. A failure then points to the parameter
  // that is not honoured.
  const Case cases[] = {
      {"AM, 2080 pixels", 0, 0, 2080, 1, 1, 1, 0},
      {"FM, 1000 pixels", 1, 0, 1000, 1, 1, 1, 0},
      {"synchronous AM, S-N", 0, 2, 2080, 0, 1, 1, 0},
      {"every second line", 0, 0, 1000, 1, 2, 1, 0},
      {"amplitude and offset", 1, 0, 1810, 1, 1, 2, -0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::InTempFolder folder("enhanced-rows");
    test::Harness h;
    acquisition::Program& p = *h.program;
    p.parameters.fmMode = c.fmMode;
    p.parameters.syncDemod = c.syncDemod;
    p.parameters.pixelsPerLine = c.width;
    p.parameters.northToSouth = c.northToSouth;
    p.parameters.yCompression = c.yCompression;
    p.parameters.amplitude1 = c.amplitude;
    p.parameters.offset1 = c.offset;
    p.parameters.characteristic = 0;
    test::ReceiverLog log;
    // The receiver delivers a ramp whatever the input holds, so a silent file is enough and the
    // expected pixels depend only on the parameters.
    test::UseTestReceiver(p, log, test::Ramp(2080));
    test::DecodeFile(p, SilenceFile());

    ASSERT_EQ(p.picture.pictureValid, 1);
    // With a compression of 2, the 14 received lines become 7 rows.
    EXPECT_EQ(p.picture.linesInPicture, static_cast<int>(kLines / c.yCompression));
    EXPECT_EQ(log.resets, 1);
    // The row writing's 1-2-2-1 sum spreads a pixel over about two levels.
    const double tolerance = 2 * c.amplitude + 1;
    for (int row = 0; row < p.picture.linesInPicture; ++row) {
      for (int x = 3; x < c.width - 3; ++x) {
        const double level = (x + 0.5) / c.width;
        // Levels map to 0 to 199. With amplitude 2 and offset -0.25, a level of 0.5 gives 200 * 2
        // * 0.25 = 100, levels up to 0.25 are clamped to 0, and those from 0.75 on to 199.
        const double expected = std::clamp(200 * c.amplitude * (level + c.offset), 0.0, 199.0);
        // A south to north picture is mirrored along the line: at a width of 2080, pixel 3 lands
        // in column 2076.
        const int column = c.northToSouth != 0 ? x : c.width - 1 - x;
        ASSERT_NEAR(Pixel(p.picture, row, column), expected, tolerance)
            << "row " << row << " pixel " << x;
      }
    }
  }
}

TEST(EnhancedDecoder, ReceiverGetsFullScaleAsPlusMinusOne) {
  for (const int16_t fm : {0, 1}) {
    for (const uint16_t bytes : {1, 2}) {
      SCOPED_TRACE("fmMode " + std::to_string(fm) + ", " + std::to_string(8 * bytes) + " bits");
      test::InTempFolder folder("enhanced-scale");
      // Full-scale square wave: the extreme codes of the sample width.
      std::vector<uint8_t> data;
      for (int i = 0; i < kBlocks * engine::kBlockSamples; ++i) {
        const bool high = (i & 1) != 0;
        if (bytes == 1) {
          data.push_back(high ? 255 : 0);
        } else {
          // Low byte first: the high sample is 0x7FFF or 32767, the low one 0x8000 or -32768. The
          // 8-bit branch uses 255 and 0, the ends of offset binary.
          data.push_back(high ? 0xff : 0x00);
          data.push_back(high ? 0x7f : 0x80);
        }
      }
      test::WriteBytes("in.wav", test::WaveBytes(bytes, data));
      test::Harness h;
      h.program->parameters.fmMode = fm;
      // An amplitude other than 1 changes the scale of the run, yet the receiver must still get
      // full scale as 1.
      h.program->parameters.basicAmplitude = 1.5f;
      test::ReceiverLog log;
      test::UseTestReceiver(*h.program, log, test::Ramp(100));
      test::DecodeFile(*h.program, "in.wav");
      EXPECT_EQ(log.samples, int64_t{kBlocks} * engine::kBlockSamples);
      // The highest 8-bit code gives only 127 / 128 = 0.992, so the lower bound leaves room for a
      // peak just under 1.
      EXPECT_GE(log.peak, 0.99f);
      EXPECT_LE(log.peak, 1.0f);
      EXPECT_TRUE(log.finite);
    }
  }
}

// A preset never filled leaves basicAmplitude 0: the run's scale is infinite,
// and the receiver must still see numbers.
TEST(EnhancedDecoder, AbsurdInputScaleReachesTheReceiverAsNumbers) {
  for (const float amplitude : {0.0f, -0.0f, 1e-30f, 3e38f}) {
    SCOPED_TRACE(amplitude);
    test::InTempFolder folder("enhanced-absurd-scale");
    test::Harness h;
    h.program->parameters.basicAmplitude = amplitude;
    test::ReceiverLog log;
    test::UseTestReceiver(*h.program, log, test::Ramp(100));
    // A recording with a signal in it, because silence would give the scale nothing but zeros to
    // act on.
    test::WriteBytes("apt.wav", test::AptRecording(4));
    test::DecodeFile(*h.program, "apt.wav");
    EXPECT_GT(log.samples, 0);
    EXPECT_TRUE(log.finite);
    EXPECT_LE(log.peak, 1.0f);
  }
}

TEST(EnhancedDecoder, FullPictureEndsTheRun) {
  test::InTempFolder folder("enhanced-full");
  config::StartupSettings settings;
  // 8192 bytes hold eight rows of 1000 bytes, with 192 left over that make no row.
  settings.bitmapKBytes = 8;  // eight rows of 1000 pixels
  test::Harness h(settings);
  acquisition::Program& p = *h.program;
  test::ReceiverLog log;
  // Lines of 1000 samples instead of 5512.5: the file would give 81 of them, so the end must come
  // from the full picture and not from the end of the input.
  test::UseTestReceiver(p, log, test::Ramp(2080), 1000);
  test::DecodeFile(p, SilenceFile());
  EXPECT_EQ(p.picture.maxLines, 8);
  EXPECT_EQ(p.picture.linesInPicture, 8);
  EXPECT_EQ(p.picture.pictureValid, 1);
  // The 8000 samples of eight lines lie in the first block.
  EXPECT_EQ(log.samples, engine::kBlockSamples);
}

TEST(EnhancedDecoder, WaitingLinesArePlacedAtTheEndAndDroppedOnAbort) {
  test::InTempFolder folder("enhanced-end");
  const std::string path = SilenceFile();
  {
    test::Harness h;
    test::ReceiverLog log;
    // The last argument makes the receiver keep lines waiting. All 14 still have to be in the
    // picture once the file has ended.
    test::UseTestReceiver(*h.program, log, test::Ramp(2080), 5512.5, 3);
    test::DecodeFile(*h.program, path);
    EXPECT_EQ(h.program->picture.linesInPicture, kLines);
  }
  {
    test::Harness h;
    test::ReceiverLog log;
    test::UseTestReceiver(*h.program, log, test::Ramp(2080), 5512.5, 3);
    int blocks = 0;
    h.window.onDispatch = [&] {
      // Aborts at the fifth dispatch, in the middle of the ten blocks, while lines are still
      // waiting.
      if (++blocks == 5) acquisition::Abort(*h.program);
    };
    test::DecodeFile(*h.program, path);
    EXPECT_EQ(h.program->picture.pictureValid, 0);
    EXPECT_EQ(h.program->decoder.progress().pictureLineCount, 0);
  }
}

TEST(EnhancedDecoder, RunKeepsTheDecoderItWasSetUpWith) {
  test::InTempFolder folder("enhanced-choice");
  test::Harness h;
  test::ReceiverLog log;
  test::UseTestReceiver(*h.program, log, test::Ramp(2080));
  // Switches the option off while the run is under way. The receiver must still get all ten
  // blocks, so the choice may be read only when the run is set up.
  h.window.onDispatch = [&h] { h.program->enhancedDecoding = false; };
  test::DecodeFile(*h.program, SilenceFile());
  EXPECT_EQ(log.samples, int64_t{kBlocks} * engine::kBlockSamples);
  EXPECT_EQ(h.program->picture.linesInPicture, kLines);
}

// A live picture from the sound card goes through the receiver as a file does.
TEST(EnhancedDecoder, LivePictureDecodesWithTheReceiver) {
  test::InTempFolder folder("enhanced-live");
  test::WriteWave("pass.wav", test::AptPass(12));
  test::LiveStation station(config::StartupSettings{}, "pass.wav");
  test::ReceiverLog log;
  test::UseTestReceiver(*station.program, log, test::Ramp(2080));
  // This only starts the run; RunToEnd then delivers the buffers.
  acquisition::LivePicture(*station.program);
  station.RunToEnd();
  EXPECT_EQ(log.resets, 1);
  EXPECT_GT(log.samples, 12 * 5512);
  // A line is 11025 / 2 samples, so the doubled count keeps the half sample in integers and the
  // division drops an unfinished line.
  EXPECT_EQ(station.program->picture.linesInPicture, log.samples * 2 / 11025);
  EXPECT_TRUE(station.window.messages.empty());
}

// The subcarrier watch ends an enhanced picture where it ends an exact one.
TEST(EnhancedDecoder, StandByStartsAndEndsAsTheExactPathDoes) {
  test::InTempFolder folder("enhanced-standby");
  std::vector<float> audio = test::AptPass(16);
  // Noise after the pass takes the subcarrier away before the input ends, so the picture has to be
  // ended by the watch.
  test::Append(audio, test::Noise(15, 7));
  test::WriteWave("pass.wav", audio);
  config::StartupSettings settings;
  settings.subcarrierStartCount = 3;
  settings.subcarrierHoldCount = 5;

  // Runs the same audio and settings with or without the test receiver and reports where the
  // picture began and ended, so the two paths can be compared by notification.
  auto startAndEnd = [&](bool enhanced, int& start, int& end, int& lines) {
    test::LiveStation station(settings, "pass.wav");
    test::ReceiverLog log;
    if (enhanced) test::UseTestReceiver(*station.program, log, test::Ramp(2080));
    acquisition::StartAtSubcarrier(*station.program, {});
    station.RunToEnd();
    start = station.FirstWith(engine::kSubcarrierPicture);
    // The search begins at the start of the picture, because the run is also waiting for the
    // subcarrier before it.
    end = station.FirstWith(engine::kWaitingForSubcarrier, start);
    lines = station.program->picture.linesInPicture;
    EXPECT_TRUE(station.window.messages.empty());
  };
  int exactStart = 0, exactEnd = 0, exactLines = 0;
  int start = 0, end = 0, lines = 0;
  startAndEnd(false, exactStart, exactEnd, exactLines);
  startAndEnd(true, start, end, lines);
  ASSERT_GT(exactStart, 0);
  EXPECT_EQ(start, exactStart);
  EXPECT_EQ(end, exactEnd);
  // Every line period of the picture's blocks gives a line.
  EXPECT_EQ(lines, (end - start) * engine::kBlockSamples * 2 / 11025);
}

}  // namespace
}  // namespace tolma
