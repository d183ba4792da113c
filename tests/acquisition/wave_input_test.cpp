// Selecting a WAV input and opening it for a file run.
#include <gtest/gtest.h>

#include <cstring>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/file_run.h"
#include "acquisition/wave_file.h"
#include "resources/string_table.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"
#include "wave_fixture.h"

namespace tolma {
namespace {

using platform::MessageIcon;

// One input file and the state expected after its selection. dataBytes and bytesPerSample are
// checked for refused files too, sampleCount only for accepted ones.
struct CheckCase {
  std::string name;
  std::vector<uint8_t> bytes;
  bool accepted;
  int32_t dataBytes;
  int32_t sampleCount;
  uint16_t bytesPerSample;
};

std::vector<CheckCase> CheckCases() {
  std::vector<CheckCase> cases;
  cases.push_back({"8bit", test::WaveBytes(1, test::Silence(81920, 1)), true, 81920, 81920, 1});
  cases.push_back({"16bit", test::WaveBytes(2, test::Silence(81920, 2)), true, 81920, 40960, 2});

  // Channels and bits are not looked at: block alignment 2 reads as 16-bit mono.
  auto stereo8 = test::WaveBytes(1, test::Silence(81920, 1));
  // Offsets into the canonical header: 22 holds the channel count, 24 the sample rate, 28 the
  // bytes per second and 32 the block alignment. With alignment 2, the 81920 data bytes count as
  // 40960 samples.
  test::Put16(stereo8, 22, 2);
  test::Put32(stereo8, 28, 22050);
  test::Put16(stereo8, 32, 2);
  cases.push_back({"8bit-stereo", stereo8, true, 81920, 40960, 2});

  // Only the lower 16 bits of the rate are compared.
  auto highRate = test::WaveBytes(1, test::Silence(100, 1));
  // 11025 + 65536 = 76561, whose lower 16 bits are 11025 again, so the file is accepted.
  test::Put32(highRate, 24, 11025 + 65536);
  cases.push_back({"rate-high-bits", highRate, true, 100, 100, 1});

  auto rate22050 = test::WaveBytes(1, test::Silence(81920, 1));
  // 22050 fits in 16 bits, so here the comparison sees the difference and refuses the file.
  test::Put32(rate22050, 24, 22050);
  cases.push_back({"22050Hz", rate22050, false, 81920, 0, 1});

  auto stereo16 = test::WaveBytes(2, test::Silence(81920, 2));
  test::Put16(stereo16, 22, 2);
  // The rate stays at 11025, so the alignment of 4 is what gets this file refused. The data size
  // is still reported.
  test::Put16(stereo16, 32, 4);
  cases.push_back({"16bit-stereo", stereo16, false, 81920, 0, 4});

  auto tenBytes = test::WaveBytes(1, {});
  // Cutting the file inside its 44-byte header gives a data size of 10 - 44 = -34, and the
  // alignment field is never reached, so it reads as 0.
  tenBytes.resize(10);
  cases.push_back({"10-bytes", tenBytes, false, -34, 0, 0});
  // A complete header without data is a valid selection with zero samples.
  cases.push_back({"header-only", test::WaveBytes(2, {}), true, 0, 0, 2});
  return cases;
}

TEST(CheckWaveInput, AcceptsOnly11025HzWithOneOrTwoBytesPerSample) {
  const test::InTempFolder folder("acq-cw");
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = c.name + ".wav";
    test::WriteBytes(path, c.bytes);
    // Each case gets a new harness, because the checks below count all messages and titles since
    // it was built.
    test::Harness h;
    acquisition::Program& p = *h.program;
    int menuUpdates = 0;
    p.updateMenuState = [&menuUpdates] { ++menuUpdates; };
    // Any nonzero value means ready, so a refusal has to reset this to 0 and not merely leave it
    // alone.
    p.run.waveInputReady = -1;  // an earlier selection
    p.run.status.waveFileName = path;

    acquisition::CheckWaveInput(p);

    EXPECT_EQ(p.run.status.waveDataBytes, c.dataBytes);
    EXPECT_EQ(p.run.status.bytesPerSample, c.bytesPerSample);
    EXPECT_GE(menuUpdates, 1);
    if (c.accepted) {
      EXPECT_NE(p.run.waveInputReady, 0);
      EXPECT_EQ(p.run.waveSampleCount, c.sampleCount);
      EXPECT_EQ(h.window.title,
                "New data from " + path + " with " + std::to_string(c.sampleCount) + " samples");
      EXPECT_TRUE(h.window.messages.empty());
    } else {
      EXPECT_EQ(p.run.waveInputReady, 0);
      ASSERT_EQ(h.window.messages.size(), 1u);
      EXPECT_EQ(h.window.messages[0].text,
                "This program is for wave files with 11.025 kHz\nsampling rate and mono only!");
      EXPECT_EQ(h.window.messages[0].icon, MessageIcon::Stop);
      EXPECT_FALSE(h.window.messages[0].caption);
      // A refused file must not announce itself in the title, not even for a moment: the list
      // records each title set.
      EXPECT_TRUE(h.window.titles.empty());
    }
  }
}

TEST(CheckWaveInput, MissingFileShowsTheSystemErrorAndClearsTheSelection) {
  const std::string path = (test::TempDir("acq-cw-missing") / "none.wav").string();
  test::Harness h;
  acquisition::Program& p = *h.program;
  p.run.waveInputReady = -1;
  // This and the probe mode start out nonzero so that the checks at the end can tell clearing from
  // never having been set.
  p.run.status.waveDataBytes = 1234;
  p.view.probeMode = 1;
  p.run.status.waveFileName = path;

  acquisition::CheckWaveInput(p);

  ASSERT_EQ(h.window.messages.size(), 1u);
  EXPECT_EQ(h.window.messages[0].text,
            "Wave Input " + path + ": " + std::string(std::strerror(ENOENT)));
  EXPECT_EQ(h.window.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_FALSE(h.window.messages[0].caption);
  EXPECT_EQ(p.run.waveInputReady, 0);
  EXPECT_EQ(p.run.status.waveDataBytes, 0);
  EXPECT_EQ(p.view.probeMode, 0);
}

// Sample bytes that tell their position.
std::vector<uint8_t> PositionBytes(size_t n) {
  std::vector<uint8_t> data(n);
  // The pattern repeats only after 2^21 bytes, far beyond the 262144 used below. A plain counter
  // would repeat every 256 bytes and hide a skip that is wrong by a multiple of 256.
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  return data;
}

TEST(OpenWaveInput, SkipsTheFastForwardInWholeSamples) {
  struct Case {
    uint16_t bytesPerSample;
    float fsCorrection;
    float seconds;
    int32_t skipped;
  };
  // The skip in bytes is seconds * 11025 * fsCorrection * bytesPerSample, cut to whole samples: 10
  // s of 16-bit data at correction 1.0 is 10 * 11025 * 2 = 220500.
  const Case cases[] = {
      {2, 1.0f, 10, 220500}, {1, 1.0f, 10, 110250}, {1, 1.1f, 1, 12127},  // 12127.5 truncated
      {2, 1.1f, 1, 24254},                      // 24255 bytes would split a sample
      {2, 1.0f, 0, 0},       {2, 1.0f, -5, 0},  // never back into the header
  };
  const auto dir = test::TempDir("acq-ff");
  // The data must reach past the largest skip, 220500 bytes, with at least 8 bytes left to read
  // back.
  const std::vector<uint8_t> data = PositionBytes(262144);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bytesPerSample << " bytes, fs " << c.fsCorrection << ", "
                                      << c.seconds << " s");
    const std::string path = (dir / "in.wav").string();
    test::WriteBytes(path, test::WaveBytes(c.bytesPerSample, data));
    config::StartupSettings settings;
    settings.fsCorrection = c.fsCorrection;
    test::Harness h(settings);
    acquisition::Program& p = *h.program;
    p.parameters.fastForwardSeconds = c.seconds;
    p.run.status.waveFileName = path;

    // On success the file stays open and positioned at the first sample to decode, which the read
    // below relies on.
    ASSERT_EQ(acquisition::OpenWaveInput(p), 0);

    EXPECT_EQ(p.run.fastForwardBytes, c.skipped);
    uint8_t next[8];
    // Reading through the program's own handle checks the real file position, not just the byte
    // count it reports. The skip counts from the first data byte, after the header.
    ASSERT_EQ(p.run.fileHandle.Read(next, sizeof next), 8);
    EXPECT_EQ(std::vector<uint8_t>(next, next + 8),
              std::vector<uint8_t>(data.begin() + c.skipped, data.begin() + c.skipped + 8));
    // The next case writes its file to the same path, so the handle is closed first.
    p.run.fileHandle.Close();
  }
}

// The file changes between its selection and Start Processing.
TEST(OpenWaveInput, FailureEndsStartProcessingWithItsMessages) {
  const auto dir = test::TempDir("acq-open-fail");
  const std::string path = (dir / "in.wav").string();
  auto align4 = test::WaveBytes(2, test::Silence(163840, 2));
  // Only the alignment field differs from the file that was selected; the size is the same.
  // Opening must therefore read the header again and not trust what the selection found.
  test::Put16(align4, 32, 4);
  struct Case {
    const char* name;
    bool removed;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"removed",
       true,
       {"Wave Input: Open File " + path + ": " + std::string(std::strerror(ENOENT))}},
      {"block alignment 4", false, {std::string(resources::LoadString(1))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, since the case before may have removed or replaced it.
    test::WriteBytes(path, test::WaveBytes(2, test::Silence(163840, 2)));
    test::Harness h;
    acquisition::Program& p = *h.program;
    p.run.status.waveFileName = path;
    acquisition::CheckWaveInput(p);
    // The selection has to succeed first; otherwise the failure below would not come from opening
    // the file.
    ASSERT_NE(p.run.waveInputReady, 0);
    if (c.removed) {
      std::filesystem::remove(path);
    } else {
      test::WriteBytes(path, align4);
    }

    acquisition::DecodeWaveFile(p);

    std::vector<std::string> shown;
    for (const auto& m : h.window.messages) shown.push_back(m.text);
    // The whole list is compared, so a message from the selection or a second one for the same
    // failure would also fail the test.
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(p.run.status.runMode, 0);
    EXPECT_EQ(p.picture.pictureValid, 0);
    EXPECT_FALSE(h.window.menuEnabled[15]);  // the picture was finished
    EXPECT_EQ(h.window.cursor, platform::Cursor::Arrow);
  }
}

}  // namespace
}  // namespace tolma
