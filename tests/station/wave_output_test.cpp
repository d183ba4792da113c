// Recording into WAV files and the automatic names of stand-by pictures.
#include <gtest/gtest.h>

#include <cstring>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/station/station_outputs.h"
#include "acquisition/wave_file.h"
#include "acquisition/wave_fixture.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

using engine::RunActive;

// Little-endian, without a bounds check: the caller makes sure that at + 3 is inside b. The top
// byte is widened before its shift, since as a promoted int a value of 0x80 or more would run into
// the sign bit. The bytes 24 60 00 00 (hex) give 0x6024 = 24612.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The length is given because the tags in the file have no terminating zero; the blank of "fmt "
// counts as one of the four.
std::string Text(const std::vector<uint8_t>& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

TEST(WaveOutput, FinishedRecordingHasTheHeaderOfItsDataAndReadsBackAsInput) {
  struct Case {
    uint16_t bytesPerSample;
    int buffers;
    // 44 header bytes plus buffers * 8192 * bytesPerSample: 44 + 3 * 8192 = 24620, and 44 + 2 *
    // 16384 = 32812.
    size_t fileSize;
  };
  // Deep enough that the recording's name is longer than an 80-character title.
  const auto dir = test::TempDir("acq-wave-out") / "a-folder-whose-name-takes-the-path-past-eighty";
  std::filesystem::create_directory(dir);
  // Both cases record to the same path, so the first creates the file and the second replaces what
  // the first left.
  for (const Case c : {Case{1, 3, 24620}, Case{2, 2, 32812}}) {
    SCOPED_TRACE(c.bytesPerSample);
    const std::string path = (dir / "rec.wav").string();
    test::Harness h;
    acquisition::Program& p = *h.program;
    p.run.status.waveFileName = path;
    p.run.status.bytesPerSample = c.bytesPerSample;
    const bool replacing = std::filesystem::exists(path);
    ASSERT_EQ(acquisition::OpenWaveOutput(p), 0);
    // The recording takes its name only when finished; an older file of that
    // name stays whole until then.
    const std::vector<std::string> during = test::FilesIn(dir);
    // Has to stop the test on a mismatch: back() below needs a list that is not empty.
    ASSERT_EQ(during.size(), replacing ? 2u : 1u);
    // The names come sorted, and "rec.wav" sorts before any longer name that begins with it, so
    // the temporary is last whether or not an older recording is there.
    const std::string& temporary = during.back();
    EXPECT_EQ(temporary.rfind("rec.wav.tolma-", 0), 0u) << temporary;
    // The whole header is on disk as soon as the output is open, before any sample.
    EXPECT_EQ(std::filesystem::file_size(dir / temporary), 44u);
    if (replacing) {
      EXPECT_GT(std::filesystem::file_size(path), 44u);
    }

    std::vector<uint8_t> written;
    const size_t bufferBytes = 8192u * c.bytesPerSample;
    for (int b = 0; b < c.buffers; ++b) {
      // Each buffer has a value of its own (0x41, 0x42, 0x43), so a lost, repeated or swapped one
      // shows in the comparison with the file.
      std::vector<uint8_t> buffer(bufferBytes, static_cast<uint8_t>(0x41 + b));
      ASSERT_EQ(p.run.fileHandle.Write(buffer.data(), buffer.size()),
                static_cast<int64_t>(buffer.size()));
      // Counted in bytes, not samples: a buffer of the second case adds 16384.
      p.run.status.runCount += static_cast<int32_t>(buffer.size());
      written.insert(written.end(), buffer.begin(), buffer.end());
    }
    EXPECT_EQ(acquisition::FinishWaveOutput(p), 0);
    EXPECT_FALSE(p.run.fileHandle.IsOpen());
    // One comparison for two results: the recording has its final name and the temporary is gone.
    EXPECT_EQ(test::FilesIn(dir), std::vector<std::string>{"rec.wav"});
    EXPECT_TRUE(h.window.messages.empty());
    EXPECT_EQ(h.window.title, path) << "a chosen name is shown whole";

    const std::vector<uint8_t> file = test::ReadBytes(path);
    const uint32_t data = static_cast<uint32_t>(written.size());
    // Stops here on a wrong size, as the reads at fixed offsets and begin() + 44 below rely on it.
    ASSERT_EQ(file.size(), c.fileSize);
    EXPECT_EQ(Text(file, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44 - 8 = 36 plus the data,
    // 24612 in the first case.
    EXPECT_EQ(Get32(file, 4), data + 36);
    EXPECT_EQ(Text(file, 8), "WAVE");
    EXPECT_EQ(Text(file, 12), "fmt ");
    EXPECT_EQ(Get32(file, 16), 16u);
    EXPECT_EQ(Get16(file, 20), 1);
    EXPECT_EQ(Get16(file, 22), 1);
    EXPECT_EQ(Get32(file, 24), 11025u);
    EXPECT_EQ(Get32(file, 28), 11025u * c.bytesPerSample);
    EXPECT_EQ(Get16(file, 32), c.bytesPerSample);
    EXPECT_EQ(Get16(file, 34), 8 * c.bytesPerSample);
    EXPECT_EQ(Text(file, 36), "data");
    EXPECT_EQ(Get32(file, 40), data);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 44, file.end()), written);

    // A second program reads the file, so what it finds can come only from the file and not from
    // the recorder's state.
    test::Harness reader;
    reader.program->run.status.waveFileName = path;
    acquisition::CheckWaveInput(*reader.program);
    EXPECT_NE(reader.program->run.waveInputReady, 0);
    // Samples, not bytes: the 32768 data bytes of the second case are 16384 samples.
    EXPECT_EQ(reader.program->run.waveSampleCount, 8192 * c.buffers);
  }
}

TEST(WaveOutput, FileThatCannotBeCreatedIsReported) {
  // TempDir makes only its own folder; "no-folder" is never created, which gives the ENOENT
  // expected below.
  const std::string path = (test::TempDir("acq-wave-out-fail") / "no-folder" / "rec.wav").string();
  test::Harness h;
  acquisition::Program& p = *h.program;
  p.run.status.runMode = RunActive | engine::RunLiveDecode | engine::RunRecordWave;
  p.run.status.waveFileName = path;

  EXPECT_EQ(acquisition::OpenWaveOutput(p), -1);

  // The failure clears the whole mode, live decoding included, and not just the recording bit.
  EXPECT_EQ(p.run.status.runMode, 0);
  ASSERT_EQ(h.window.messages.size(), 1u);
  EXPECT_EQ(h.window.messages[0].text,
            "Wave Output: Open File " + path + ": " + std::string(std::strerror(ENOENT)));
  EXPECT_EQ(h.window.messages[0].icon, platform::MessageIcon::Exclamation);
  EXPECT_FALSE(h.window.messages[0].caption);
}

std::tm Clock(int month, int day, int hour, int minute) {
  std::tm t{};
  // tm_mon counts from 0, so May is 4. The fields not set here, year and weekday among them, stay
  // 0.
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return t;
}

// A program started at that time, in stand-by with both files saved.
void StartStandBy(acquisition::Program& p, const std::tm& start, std::tm& clock) {
  clock = start;
  // Held by reference: a test moves the program's time by changing its own clock, which must
  // outlive every call of p.now.
  p.now = [&clock] { return clock; };
  p.run.nameStamp = acquisition::StartupNameStamp(start);
  p.run.status.runMode =
      RunActive | engine::RunStandBy | engine::RunStartSubcarrier | engine::RunAutoPicture;
  p.run.autoSaveWave = -1;
  p.run.autoSaveBitmap = -1;
}

TEST(StandByOutputs, PicturesInTheSameMinuteGetDifferentNames) {
  const test::InTempFolder folder("acq-auto-names");  // the names are relative
  std::filesystem::create_directories("wav");
  std::filesystem::create_directories("bmp");
  test::Harness h;
  acquisition::Program& p = *h.program;
  std::tm clock{};
  StartStandBy(p, Clock(5, 23, 14, 30), clock);

  struct Start {
    int minute;  // of the clock at the automatic start
    const char* stamp;
  };
  // A picture an earlier run left in minute 35 is never replaced.
  test::WriteBytes("bmp/05231435.bmp", {1, 2, 3});
  // The suffix starts at -2 and begins again with a new minute. In minute 35 only a bitmap is in
  // the way, yet the recording takes the -2 as well, so that both files of a picture share one
  // stamp.
  const Start starts[] = {{30, "05231430"},  {30, "05231430-2"}, {30, "05231430-3"},
                          {31, "05231431"},  {35, "05231435-2"}, {59, "05231459"},
                          {59, "05231459-2"}};
  for (const Start& s : starts) {
    SCOPED_TRACE(s.stamp);
    clock.tm_min = s.minute;
    acquisition::OpenStandByOutputs(p);

    const std::string wav = std::string("wav/") + s.stamp + ".wav";
    EXPECT_EQ(p.run.recordingName, wav);
    EXPECT_TRUE(std::filesystem::exists(p.run.recordingTemporary));
    EXPECT_EQ(p.picture.bitmapFileName, std::string("bmp/") + s.stamp + ".bmp");
    // Empty as a name, with the stamp readable from the fifth character.
    EXPECT_STREQ(p.run.status.waveFileName.c_str(), "");
    EXPECT_STREQ(p.run.status.waveFileName.c_str() + 4, s.stamp);

    p.run.status.bytesPerSample = 1;
    // No data is recorded, so the finished file is its 44-byte header alone.
    p.run.status.runCount = 0;
    EXPECT_EQ(acquisition::FinishWaveOutput(p), 0);
    // An automatic name is shown as the bare stamp, without folder or extension, unlike a chosen
    // one.
    EXPECT_EQ(h.window.title, s.stamp);
    EXPECT_EQ(std::filesystem::file_size(wav), 44u);
  }
  EXPECT_EQ(test::ReadBytes("bmp/05231435.bmp"), (std::vector<uint8_t>{1, 2, 3}));
}

// A write that failed during the run fails the finish too, whoever named the
// recording.
TEST(WaveOutput, FinishReturnsTheRunsWriteError) {
  const auto dir = test::TempDir("acq-wave-out-error");
  test::Harness h;
  acquisition::Program& p = *h.program;
  p.run.status.waveFileName = (dir / "rec.wav").string();
  p.run.status.bytesPerSample = 1;
  ASSERT_EQ(acquisition::OpenWaveOutput(p), 0);
  // Set by hand in place of a failing write; the file itself opened normally, so the ENOSPC
  // returned can only come from this field.
  p.run.recordingError = ENOSPC;
  EXPECT_EQ(acquisition::FinishWaveOutput(p), ENOSPC);
  ASSERT_FALSE(h.window.messages.empty());
  EXPECT_EQ(h.window.messages.front().text, "Wave Output: Write File " + p.run.status.waveFileName +
                                                ": " + std::string(std::strerror(ENOSPC)));
}

TEST(StandByOutputs, NothingIsNamedOutsideStandByOrWithoutSaving) {
  const test::InTempFolder folder("acq-auto-none");
  for (const uint16_t mode : {static_cast<uint16_t>(RunActive | engine::RunLiveDecode),
                              static_cast<uint16_t>(RunActive | engine::RunStandBy)}) {
    test::Harness h;
    acquisition::Program& p = *h.program;
    std::tm clock{};
    StartStandBy(p, Clock(5, 23, 14, 30), clock);
    p.run.status.runMode = mode;
    // Each mode lacks one condition: live decoding keeps both save flags set but is not stand-by,
    // and stand-by has them cleared.
    if (mode & engine::RunStandBy) p.run.autoSaveWave = p.run.autoSaveBitmap = 0;
    p.run.status.waveFileName = "kept.wav";

    acquisition::OpenStandByOutputs(p);
    EXPECT_EQ(p.run.status.waveFileName, "kept.wav");
    EXPECT_TRUE(p.picture.bitmapFileName.empty());
  }
}

// The station goes on without the recording; the picture's end tells why.
TEST(StandByOutputs, MissingWaveFolderLeavesThePictureWithoutItsRecording) {
  // Neither wav nor bmp is created here, so opening the recording fails.
  const test::InTempFolder folder("acq-auto-nofolder");
  test::Harness h;
  acquisition::Program& p = *h.program;
  std::tm clock{};
  StartStandBy(p, Clock(5, 23, 14, 30), clock);
  const uint16_t mode = p.run.status.runMode;

  acquisition::OpenStandByOutputs(p);

  EXPECT_EQ(p.run.status.runMode, mode);
  EXPECT_TRUE(h.window.messages.empty());
  EXPECT_EQ(p.run.recordingError, ENOENT);
  // Both names are set although nothing could be opened, and the error waits in recordingError
  // until CompleteRecording returns it.
  EXPECT_EQ(p.run.recordingName, "wav/05231430.wav");
  EXPECT_EQ(p.picture.bitmapFileName, "bmp/05231430.bmp");
  EXPECT_EQ(acquisition::CompleteRecording(p.run), ENOENT);
  // FilesIn lists folders too, so this also shows that no wav or bmp folder was made on the way.
  EXPECT_TRUE(test::FilesIn(".").empty());
}

}  // namespace
}  // namespace tolma
