// Start Processing: the file run's loop, its status texts and the commands
// served between blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/file_run.h"
#include "acquisition/run_control.h"
#include "acquisition/wave_file.h"
#include "config/parameter_names.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"
#include "wave_fixture.h"

namespace tolma {
namespace {

// Counted in samples. A block of 16-bit data takes twice as many bytes, which is why sizes below
// appear as 2 * kBlock.
constexpr size_t kBlock = 8192;

// A harness that counts the events the run offers to let through.
struct FileRunner {
  // The callbacks keep a pointer to this object, so a runner has to stay where it was built. The
  // harness is declared before p, which refers into it.
  explicit FileRunner(const config::StartupSettings& settings = {}) : h(settings), p(*h.program) {
    h.window.onDispatch = [this] { ++dispatches; };
  }
  // Line sync is declared at the run's first sample, as if Manual Sync came
  // with the set-up.
  void SyncAtOnce() {
    // The set-up's title serves as the signal, and its text must match exactly. The call goes
    // straight to the decoder, since the command acquisition::ManualSync does nothing while no run
    // is active.
    h.window.onTitle = [this](const std::string& t) {
      if (t == "SetUp: No Sync Signal") p.decoder.ManualSync();
    };
  }
  void Decode(const std::string& path) { test::DecodeFile(p, path); }
  // Collects the numbers from titles such as "Processing in.wav, 20%", in the order shown. The
  // plain "Processing in.wav" lacks the comma and is passed over.
  std::vector<int> Percents(const std::string& name) const {
    std::vector<int> shown;
    for (const std::string& t : h.window.titles) {
      int percent = 0;
      const std::string head = "Processing " + name + ", ";
      if (t.rfind(head, 0) == 0 && std::sscanf(t.c_str() + head.size(), "%d%%", &percent) == 1)
        shown.push_back(percent);
    }
    return shown;
  }

  test::Harness h;
  acquisition::Program& p;
  int dispatches = 0;
};

// In the current folder.
std::string SilenceFile(uint16_t bytesPerSample, size_t dataBytes) {
  const std::string path = "in.wav";
  test::WriteBytes(path, test::WaveBytes(bytesPerSample, test::Silence(dataBytes, bytesPerSample)));
  return path;
}

TEST(FileRun, ShorterThanOneBlockStartsAndEndsAtOnce) {
  struct Case {
    uint16_t bytesPerSample;
    size_t dataBytes;
  };
  // One sample less than a block in each width, 16382 and 8191 bytes, and a file with no data at
  // all.
  for (const Case c : {Case{2, 2 * kBlock - 2}, Case{1, kBlock - 1}, Case{2, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.bytesPerSample << " x " << c.dataBytes);
    const test::InTempFolder folder("acq-short");
    const std::string path = SilenceFile(c.bytesPerSample, c.dataBytes);
    FileRunner r;
    r.Decode(path);

    EXPECT_EQ(r.p.run.status.runCount, 0);
    EXPECT_EQ(r.dispatches, 0);
    EXPECT_TRUE(r.h.window.messages.empty());
    // Guards the index below, which would wrap round with fewer than two titles.
    ASSERT_GE(r.h.window.titles.size(), 2u);
    EXPECT_EQ(r.h.window.titles[r.h.window.titles.size() - 2], "SetUp: No Sync Signal");
    EXPECT_EQ(r.h.window.title, path);
    EXPECT_EQ(r.p.run.status.runMode, 0);
    EXPECT_EQ(r.p.picture.pictureValid, 0);
    EXPECT_EQ(r.p.picture.linesInPicture, 0);
    EXPECT_FALSE(r.h.window.menuEnabled[15]);  // finished
    EXPECT_EQ(r.h.window.cursor, platform::Cursor::Arrow);
  }
}

TEST(FileRun, ReadsWholeBlocksOfTheData) {
  struct Case {
    uint16_t bytesPerSample;
    size_t dataBytes;
    float fastForwardSeconds;
    int32_t blocks;
  };
  // Data bytes are divided by 16384 or 8192 and the rest is dropped: 163840 bytes are 10 or 20
  // blocks, and 16383 bytes more add none. Two seconds of 16-bit samples at 11025 a second are the
  // 44100 bytes skipped, leaving 119740, or 7.3 blocks. A skip of 1e30 seconds ends beyond the
  // data and leaves nothing to decode.
  const Case cases[] = {
      {2, 163840, 0, 10},
      {1, 163840, 0, 20},
      {2, 163840 + 2 * kBlock - 1, 0, 10},
      {1, 3 * kBlock - 1, 0, 2},
      // The skip leaves 13551 bytes: one block, then a short read that is not decoded.
      {1, 3 * kBlock, 1, 1},
      // 163840 - 44100 bytes left: seven whole 16-bit blocks.
      {2, 163840, 2, 7},
      {2, 163840, 1e30f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bytesPerSample << " x " << c.dataBytes << ", skip "
                                      << c.fastForwardSeconds << " s");
    const test::InTempFolder folder("acq-blocks");
    const std::string path = SilenceFile(c.bytesPerSample, c.dataBytes);
    FileRunner r;
    r.p.parameters.fastForwardSeconds = c.fastForwardSeconds;
    r.Decode(path);
    EXPECT_EQ(r.p.run.status.runCount, c.blocks);
    // Events are let through once for each decoded block, and not for a short last read.
    EXPECT_EQ(r.dispatches, c.blocks);
    EXPECT_EQ(r.h.window.title, path);
    EXPECT_TRUE(r.h.window.messages.empty());
  }
}

TEST(FileRun, ProgressGoesInStepsOfAtLeastTwoPercentOnceSynced) {
  struct Case {
    uint16_t bytesPerSample;
    size_t blocks;
    std::vector<int> percents;  // empty: check the steps only
  };
  // Percentages are cut, not rounded: two of seven blocks are 28.57 and show as 28, six are 85.7
  // and show as 85. The last block shows no 100.
  const Case cases[] = {
      {2, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {1, 7, {14, 28, 42, 57, 71, 85}},
      {1, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.blocks << " blocks");
    const test::InTempFolder folder("acq-progress");
    const std::string path = SilenceFile(c.bytesPerSample, c.blocks * kBlock * c.bytesPerSample);
    FileRunner r;
    r.SyncAtOnce();
    r.Decode(path);
    const std::vector<int> shown = r.Percents(path);
    if (!c.percents.empty()) {
      EXPECT_EQ(shown, c.percents);
    } else {
      // One block is one percent: 2, 4, 6 ... with a step of 3 where the
      // quotient falls just below a whole percent.
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.front(), 2);
      EXPECT_GE(shown.back(), 96);
      for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i] - shown[i - 1], 2);
        EXPECT_LE(shown[i] - shown[i - 1], 3);
      }
    }
    const auto& titles = r.h.window.titles;
    // The title without a number appears once in the run, however many percentages follow it.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Processing " + path), 1);
    EXPECT_EQ(r.h.window.title, path);
  }
}

TEST(FileRun, WithoutLineSyncNoProgressIsShown) {
  const test::InTempFolder folder("acq-no-progress");
  const std::string path = SilenceFile(2, 10 * 2 * kBlock);
  FileRunner r;
  // The same silence with SyncAtOnce gives both a picture and percentages, so the missing sync
  // alone accounts for their absence here.
  r.Decode(path);
  EXPECT_TRUE(r.Percents(path).empty());
  EXPECT_EQ(r.p.picture.pictureValid, 0);
}

// Commands pushed as events: each dispatch after a block runs the next one.
TEST(FileRun, StopAfterTheThirdBlockKeepsTheRows) {
  const test::InTempFolder folder("acq-stop");
  const std::string path = SilenceFile(2, 10 * 2 * kBlock);
  FileRunner r;
  acquisition::Program& p = r.p;
  // One entry runs per block: sync after the first, nothing after the second, Stop after the
  // third. Rows can therefore come only from the samples after the first block.
  r.h.window.events = {[&p] { acquisition::ManualSync(p); }, [] {}, [&p] { acquisition::Stop(p); }};
  r.Decode(path);

  EXPECT_EQ(p.run.status.runCount, 3);
  EXPECT_EQ(p.run.status.runMode, 0);
  EXPECT_EQ(p.picture.pictureValid, 1);
  EXPECT_GT(p.decoder.progress().pictureLineCount, 0);
  EXPECT_EQ(p.picture.linesInPicture, p.decoder.progress().pictureLineCount);
  EXPECT_EQ(p.picture.header.biHeight, p.picture.linesInPicture);
  EXPECT_EQ(r.h.window.title, path);
  // Stop keeps the recording selected, so it can be processed again; Abort clears the selection.
  EXPECT_NE(p.run.waveInputReady, 0);

  // Manual Sync does nothing while no run is active.
  const int16_t state = p.decoder.lineSync().syncState;
  acquisition::ManualSync(p);
  EXPECT_EQ(p.decoder.lineSync().syncState, state);
}

TEST(FileRun, AbortDuringTheRunDropsThePictureAndTheSelection) {
  const test::InTempFolder folder("acq-abort");
  const std::string path = SilenceFile(2, 10 * 2 * kBlock);
  FileRunner r;
  acquisition::Program& p = r.p;
  // The same timetable as for Stop, so the differences in the checks below come from Abort alone.
  r.h.window.events = {[&p] { acquisition::ManualSync(p); }, [] {},
                       [&p] { acquisition::Abort(p); }};
  r.Decode(path);

  EXPECT_EQ(p.run.status.runCount, 3);
  EXPECT_EQ(p.run.status.runMode, 0);
  EXPECT_EQ(p.picture.pictureValid, 0);
  EXPECT_EQ(p.picture.linesInPicture, 0);
  EXPECT_FALSE(p.picture.HasRows());
  EXPECT_EQ(p.run.waveInputReady, 0);
  EXPECT_EQ(p.run.status.waveDataBytes, 0);
  const auto& titles = r.h.window.titles;
  const auto stop = std::find(titles.begin(), titles.end(), "STOP");
  ASSERT_NE(stop, titles.end());
  EXPECT_EQ(titles.back(), path);
  // STOP appears while the run is still winding up; the run's end then puts the file name back as
  // the last title.
  EXPECT_LT(stop, titles.end() - 1);
  EXPECT_EQ(r.h.window.cursor, platform::Cursor::Arrow);
}

TEST(FileRun, AbortWhileIdleClearsSelectionAndPicture) {
  const test::InTempFolder folder("acq-abort-idle");
  const std::string path = SilenceFile(2, 4 * 2 * kBlock);
  FileRunner r;
  r.SyncAtOnce();
  r.Decode(path);
  // Makes sure there is a finished picture for the idle Abort to remove.
  ASSERT_EQ(r.p.picture.pictureValid, 1);
  // Both auto-saves are switched on beforehand, so the zeros below can only come from Abort.
  r.p.run.autoSaveWave = r.p.run.autoSaveBitmap = -1;

  acquisition::Abort(r.p);

  EXPECT_EQ(r.p.picture.pictureValid, 0);
  EXPECT_FALSE(r.p.picture.HasRows());
  EXPECT_EQ(r.p.run.waveInputReady, 0);
  EXPECT_EQ(r.p.run.autoSaveWave, 0);
  EXPECT_EQ(r.p.run.autoSaveBitmap, 0);
  // No run is left to write its closing title, so STOP stays on show.
  EXPECT_EQ(r.h.window.title, "STOP");
}

TEST(FileRun, FullPictureEndsTheRun) {
  config::StartupSettings settings;
  // 2048 bytes hold two rows of 1000, while the ten blocks carry enough samples for 14 lines. The
  // run has to stop for want of room, not of data.
  settings.bitmapKBytes = 2;  // two rows of 1000 pixels
  const test::InTempFolder folder("acq-full");
  const std::string path = SilenceFile(2, 10 * 2 * kBlock);
  FileRunner r(settings);
  r.SyncAtOnce();
  r.Decode(path);
  EXPECT_EQ(r.p.picture.linesInPicture, 2);
  EXPECT_EQ(r.p.picture.pictureValid, 1);
  EXPECT_LT(r.p.run.status.runCount, 10);
  EXPECT_EQ(r.h.window.title, path);
}

// Once synced the line path runs whatever the parameters: the run must end
// with a defined picture, never crash or hang.
TEST(FileRun, AbsurdParametersAfterLineSyncEndTheRun) {
  const test::InTempFolder folder("acq-absurd");
  const std::string path = "apt.wav";
  test::WriteBytes(path, test::AptRecording(6));
  // Each entry is one run and may set several values together, for cases where a mode must be on
  // before the absurd value takes effect.
  const std::vector<std::vector<std::string>> cases = {
      {"subcarrierHz=0"},
      {"subcarrierHz=nan"},
      {"subcarrierHz=-2400"},
      {"lineLength=0"},
      {"lineLength=-5"},
      {"lineLength=1e30"},
      {"lineLength=1e-30"},
      {"yCompression=0"},
      {"yCompression=-1"},
      {"yCompression=1e30"},
      {"start1=1e30"},
      {"start1=-1e30"},
      {"length1=1e30"},
      {"length1=0"},
      {"basicAmplitude=0"},
      {"amplitude1=nan"},
      {"offset1=1e30"},
      {"characteristic=nan"},
      {"pictureMode=3", "colorAmp=1e30", "characteristic=1e30"},
      {"pictureMode=4", "pixelsPerLine=-5"},
      {"pictureMode=8", "pixelsPerLine=32767"},
      {"pictureMode=-1"},
      {"channelCount=2", "start2=1e30", "length2=-1e30"},
      {"lockMode=2", "afcGain=1e30"},
      {"lockMode=1", "pllGain=nan"},
      {"syncDemod=2", "lockMode=2"},
      {"fmMode=1", "shiftHz=0"},
      {"fmMode=1", "blackHz=nan"},
      {"fmMode=1", "faxSyncMode=1", "lineLength=0"},
      {"faxSyncMode=2", "syncPolarity=nan"},
  };
  for (const auto& settings : cases) {
    std::string name;
    for (const std::string& s : settings) name += s + " ";
    SCOPED_TRACE(name);
    // A fresh runner puts all parameters back to their defaults, so no case inherits the values of
    // the one before.
    FileRunner r;
    r.SyncAtOnce();
    // SetNamedValue can also fill start-up settings. The names used here belong to the parameters,
    // so this object only completes the call.
    config::StartupSettings unused;
    for (const std::string& s : settings) {
      const size_t eq = s.find('=');
      // The result must test false, or a mistyped name would leave the defaults in place and the
      // case would prove nothing.
      ASSERT_FALSE(
          config::SetNamedValue(s.substr(0, eq), s.substr(eq + 1), r.p.parameters, unused));
    }
    r.Decode(path);
    EXPECT_EQ(r.p.run.status.runMode, 0);
    EXPECT_EQ(r.h.window.title, path);
    const picture::PictureStore& pic = r.p.picture;
    EXPECT_EQ(pic.linesInPicture, r.p.decoder.progress().pictureLineCount);
    // The last row must end inside the buffer, whatever width or stride the parameters led to. The
    // sum is done in size_t, so large values do not overflow an int.
    EXPECT_LE(static_cast<size_t>(pic.bitsOffset) +
                  static_cast<size_t>(pic.linesInPicture) * static_cast<size_t>(pic.rowStride),
              pic.bits.size());
    // Either outcome is accepted, with or without a picture; only a picture marked valid has to be
    // complete.
    if (pic.pictureValid != 0) {
      // Every held row is in the file, not just the header and colours.
      ASSERT_TRUE(pic.HasRows());
      // Both limits belong to the picture, hence the added 1: rows 0 to 6 are seven.
      const size_t rows = static_cast<size_t>(pic.lastRow - pic.firstRow + 1);
      // 54 bytes are the two bitmap headers, 14 and 40, followed by 4 bytes for each colour the
      // depth allows. At 8 bits the rows begin at 54 + 1024 = 1078, at 1 bit at 62.
      EXPECT_EQ(test::SavedBitmap(r.p).size(),
                54 + 4 * (size_t{1} << pic.bitsPerPixel) + rows * pic.rowStride);
    }
  }
}

}  // namespace
}  // namespace tolma
