// Sound-card capture: the recording run with its stop, a WAV file that
// cannot be written, the overrun check, and the device's open failures.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <cstring>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/file_run.h"
#include "acquisition/sound_card_commands.h"
#include "live_station.h"
#include "resources/string_table.h"
#include "wave_fixture.h"

namespace tolma {
namespace {

using engine::RunActive;
using engine::RunLiveDecode;
using engine::RunRecordWave;
using platform::MessageIcon;
using test::LiveStation;
using Pacing = test::StreamSettings::Pacing;

// 2 * 8192 = 16384 bytes, the size LiveOpen also expects for each buffer it sees queued.
constexpr uint32_t kBlockBytes16 = 2 * engine::kBlockSamples;

// Adds the name of the running test, so tests that share a prefix do not share a folder.
std::string InFolder(const std::string& name) {
  return name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The samples of the input file, after its header.
std::vector<uint8_t> SampleBytes(const std::string& wav) {
  // The file must be at least as long as the header, since the erase below does not check it.
  std::vector<uint8_t> bytes = test::ReadBytes(wav);
  bytes.erase(bytes.begin(), bytes.begin() + acquisition::kWaveHeaderBytes);
  return bytes;
}

TEST(LiveCapture, StopFinishesTheRecordingAndSelectsItAsInput) {
  test::InTempFolder folder(InFolder("live"));
  test::WriteWave("in.wav", test::AptPass(20));
  LiveStation station({}, "in.wav");
  acquisition::Program& p = *station.program;
  // Queued before the command, which takes it as the answer to its file dialog.
  station.window.fileChoices.push_back("rec.wav");
  acquisition::PictureAndWaveFile(p);
  ASSERT_EQ(p.run.status.runMode, RunActive | RunLiveDecode | RunRecordWave);
  ASSERT_EQ(station.window.fileRequests.size(), 1u);
  EXPECT_EQ(station.window.fileRequests[0].proposedName, "temp.wav");

  constexpr int kRecorded = 6;
  station.Dispatch(kRecorded);
  // Stop only asks for the end. The run is still active until the next notification, whose buffer
  // is no longer written, so the file holds 6 * 16384 = 98304 bytes.
  acquisition::Stop(p);
  station.Dispatch(1);  // not written: it runs the stop sequence
  ASSERT_EQ(p.run.status.runMode, 0);

  const std::vector<uint8_t> input = SampleBytes("in.wav");
  const std::vector<uint8_t> recorded = SampleBytes("rec.wav");
  EXPECT_TRUE(test::WaveFileComplete("rec.wav", 2));
  ASSERT_EQ(recorded.size(), size_t{kRecorded} * kBlockBytes16);
  // Compares only as far as the recording goes; the input is longer, because the run was stopped
  // before its end.
  EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), input.begin()))
      << "the buffers are written as they came";
  ASSERT_EQ(station.window.messages.size(), 1u);
  const auto& m = station.window.messages[0];
  EXPECT_EQ(m.text, "File rec.wav with " + std::to_string(recorded.size()) + " bytes written.");
  EXPECT_EQ(m.caption, std::optional<std::string>("Wave File"));
  EXPECT_EQ(m.icon, MessageIcon::None);
  EXPECT_EQ(station.window.title, resources::LoadString(18));

  // Start Processing decodes what was just recorded.
  EXPECT_NE(p.run.waveInputReady, 0);
  // No file is chosen here: the stop has already made the recording the input.
  acquisition::DecodeWaveFile(p);
  EXPECT_EQ(p.picture.pictureValid, 1);
  EXPECT_GT(p.picture.linesInPicture, 0);
}

// Writing fails from the first buffer on: the run stops in that notification.
TEST(LiveCapture, WaveOnAFullDeviceStopsAtTheFirstBuffer) {
  test::InTempFolder folder(InFolder("live"));
  test::WriteWave("in.wav", test::AptPass(10));
  LiveStation station({}, "in.wav");
  acquisition::Program& p = *station.program;
  station.window.fileChoices.push_back("/dev/full");
  acquisition::PictureAndWaveFile(p);
  // The device opens without complaint, so the failure can only show when the first buffer is
  // written.
  ASSERT_NE(p.run.status.runMode, 0);
  station.Dispatch(1);
  EXPECT_EQ(p.run.status.runMode, 0);
  EXPECT_EQ(p.run.status.runCount, 0);
  // A device is written in place: there is nothing to rename.
  ASSERT_EQ(station.window.messages.size(), 2u);
  EXPECT_EQ(station.window.messages[0].text,
            "Wave Output: Write File /dev/full: " + std::string(std::strerror(ENOSPC)));
  EXPECT_EQ(station.window.messages[1].text, "File /dev/full with 0 bytes written.");
  // Looks for a temporary file next to the device, which would be there if it had been treated
  // like an ordinary output file.
  const std::vector<std::string> devices = test::FilesIn("/dev");
  EXPECT_TRUE(std::none_of(devices.begin(), devices.end(), [](const std::string& name) {
    return name.starts_with("full.tolma-");
  }));
}

// The file may grow to three buffers: the fourth write fails, and the file
// keeps a correct header for the three.
TEST(LiveCapture, WaveWriteErrorKeepsTheBytesWrittenSoFar) {
  test::InTempFolder folder(InFolder("live"));
  test::WriteWave("in.wav", test::AptPass(20));
  LiveStation station({}, "in.wav");
  acquisition::Program& p = *station.program;
  station.window.fileChoices.push_back("rec.wav");
  acquisition::PictureAndWaveFile(p);
  ASSERT_NE(p.run.status.runMode, 0);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // privileges.
  rlimit limited = saved;
  // Room for the header and 3 * 16384 = 49152 bytes of samples; the next buffer would go past it.
  limited.rlim_cur = acquisition::kWaveHeaderBytes + 3 * kBlockBytes16;
  // Crossing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with EFBIG instead, so it has to be set before the limit is.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  station.Dispatch(10);
  // The limit applies to the whole process, test output included, so it is lifted before anything
  // else is checked. The signal handler comes back only after that.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(p.run.status.runMode, 0);
  // Ten notifications were allowed, but the run ends in the fourth: three buffers written and one
  // refused.
  EXPECT_EQ(station.modes.size(), 4u) << "the run stops in the notification that failed";
  EXPECT_TRUE(test::WaveFileComplete("rec.wav", 2));
  EXPECT_EQ(SampleBytes("rec.wav").size(), 3 * kBlockBytes16);
  ASSERT_EQ(station.window.messages.size(), 2u);
  EXPECT_EQ(station.window.messages[0].text,
            "Wave Output: Write File rec.wav: " + std::string(std::strerror(EFBIG)));
  EXPECT_EQ(station.window.messages[1].text,
            "File rec.wav with " + std::to_string(3 * kBlockBytes16) + " bytes written.");
  // Only the final name remains, so the failed run has not left a temporary file behind.
  EXPECT_EQ(test::FilesIn("."), (std::vector<std::string>{"in.wav", "rec.wav"}));
}

// A consumer slower than the sound card: each notification takes longer than
// one buffer, so from the second one on the other buffer is always waiting.
class LiveOverrun : public ::testing::TestWithParam<int16_t> {};

TEST_P(LiveOverrun, SlowDecodingStopsOnlyAfterFourBuffersAndOnlyWhenChecked) {
  const int16_t overrunCheck = GetParam();
  test::InTempFolder folder(InFolder("live-overrun"));
  test::WriteWave("in.wav", test::AptPass(60));
  config::StartupSettings settings;
  settings.overrunCheck = overrunCheck;
  // Real-time pacing lets the device go on while the program is busy. Without it the device would
  // wait and no overrun could arise.
  LiveStation station(settings, "in.wav", Pacing::RealTime);
  ASSERT_TRUE(station.device.CanFallBehind());
  // A buffer of 8192 samples lasts 0.74 s at 11025 Hz, so 1.2 s in each notification falls further
  // behind every time.
  station.beforeEach = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1200)); };
  acquisition::Program& p = *station.program;
  acquisition::LivePicture(p);
  ASSERT_EQ(p.run.status.runMode, RunActive | RunLiveDecode);
  station.Dispatch(6);

  const std::string overrun(resources::LoadString(17));
  if (overrunCheck != 0) {
    EXPECT_EQ(p.run.status.runMode, 0);
    // The run ends with the fifth buffer, although six notifications were allowed: four late ones
    // are tolerated.
    EXPECT_EQ(p.capture.decodedBufferCount, 5);
    ASSERT_EQ(station.Texts(), std::vector<std::string>{overrun});
    EXPECT_EQ(station.window.messages[0].icon, MessageIcon::Stop);
  } else {
    EXPECT_EQ(p.run.status.runMode, RunActive | RunLiveDecode) << "the run goes on";
    EXPECT_EQ(p.capture.decodedBufferCount, 6);
    EXPECT_TRUE(station.window.messages.empty());
    // Lost samples prove that the consumer really fell behind; otherwise a run that goes on would
    // say nothing about the check being off.
    EXPECT_GT(station.device.LostSamples(), 0u) << "the consumer was not slow";
    // With the check off the run is still active here, so the test has to end it itself.
    acquisition::Abort(p);
  }
}

INSTANTIATE_TEST_SUITE_P(Check, LiveOverrun, ::testing::Values(int16_t{-1}, int16_t{0}),
                         [](const auto& param) {
                           // Test names may hold only letters, digits and underscores, so the
                           // value -1 cannot serve as a name.
                           return param.param != 0 ? std::string("On") : std::string("Off");
                         });

// Replayed as fast as taken, the next buffer is always waiting when a
// notification ends, yet the device never runs ahead of the program.
TEST(LiveCapture, RecordingReplayedAsFastAsTakenNeverOverruns) {
  test::InTempFolder folder(InFolder("live"));
  test::WriteWave("in.wav", test::AptPass(40));
  LiveStation station({}, "in.wav");
  // The default pacing replays on demand, which is what sets this test apart from LiveOverrun.
  EXPECT_FALSE(station.device.CanFallBehind());
  acquisition::Program& p = *station.program;
  acquisition::LivePicture(p);
  station.RunToEnd();
  // Well past the five buffers after which LiveOverrun stops, so an overrun check that miscounted
  // would have struck by now.
  EXPECT_GT(p.capture.decodedBufferCount, 20);
  EXPECT_TRUE(station.window.messages.empty());
  EXPECT_EQ(p.picture.pictureValid, 1);
  // The status bar tells how far the live picture came.
  const std::vector<std::string>& words = station.window.statusTexts;
  // The escaped bytes are a long dash in UTF-8. The space after them matters, because a hex digit
  // there would be read as part of the last escape.
  EXPECT_NE(std::find(words.begin(), words.end(), "Receiving APT \xE2\x80\x94 line 20"),
            words.end());
}

// A sound card that answers as told and remembers what it was asked.
class FakeWaveInput : public platform::WaveInput {
 public:
  FakeWaveInput(int devices, int openResult) : devices_(devices), openResult_(openResult) {}
  int DeviceCount() override { return devices_; }
  // The sink is ignored, so no buffer ever comes back and the tests see only how the device is
  // opened and started.
  int Open(uint16_t bytesPerSample, platform::WaveBufferSink&) override {
    openedWith = bytesPerSample;
    calls.push_back("open");
    return openResult_;
  }
  void AddBuffer(platform::WaveBuffer& buffer) override {
    // Notes the index and size only. The calls go into one list, so their order can be checked
    // along with their contents.
    calls.push_back("add " + std::to_string(buffer.index) + " " +
                    std::to_string(buffer.bufferBytes));
  }
  void Start() override { calls.push_back("start"); }
  int Reset() override { return 0; }
  int Close() override { return 0; }
  std::string ErrorText() const override { return errorText; }

  uint16_t openedWith = 0;
  std::vector<std::string> calls;
  std::string errorText;

 private:
  int devices_;
  int openResult_;
};

struct OpenCase {
  const char* name;
  int devices;  // -1: no wave input at all
  // 0 means the device opened; other values are error codes that the program has to put into
  // words.
  int openResult;
  std::vector<std::string> messages;
  // 0 where the command must give up, otherwise the mode of the run it has started.
  uint16_t runMode;
  const char* errorText = "";  // the device's own words on the failure
};

// GoogleTest finds this through the type's namespace and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name;
}

class LiveOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(LiveOpen, PictureCommandReportsTheDevice) {
  const OpenCase& c = GetParam();
  test::Harness h;
  acquisition::Program& p = *h.program;
  FakeWaveInput device(c.devices, c.openResult);
  device.errorText = c.errorText;
  // At -1 the program keeps what the harness gave it, and the fake is never connected.
  if (c.devices >= 0) p.waveInput = &device;
  p.parameters.audio16Bit = 1;
  acquisition::LivePicture(p);
  EXPECT_EQ(p.run.status.runMode, c.runMode);
  std::vector<std::string> texts;
  for (const auto& m : h.window.messages) texts.push_back(m.text);
  EXPECT_EQ(texts, c.messages);
  if (c.runMode != 0) {
    EXPECT_EQ(h.window.messages[0].caption, std::optional<std::string>("Sound card"));
    // audio16Bit was set above, so the device must be opened with two bytes per sample.
    EXPECT_EQ(device.openedWith, 2);
    // The first buffer is queued before the start, so the device has somewhere to write at once,
    // and the second follows after it. Each holds 2 * 8192 = 16384 bytes.
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"open", "add 0 16384", "start", "add 1 16384"}));
    // The fake device is declared after the harness and so is destroyed before it. The run must
    // end while the device still exists.
    acquisition::Abort(p);
  }
}

// Where the device has words of its own, they are shown as they are. Otherwise code 32 gets a
// fixed text and the unknown code 99 is shown as a number. Two devices are no failure: the message
// is only a notice and the run starts.
INSTANTIATE_TEST_SUITE_P(
    Devices, LiveOpen,
    ::testing::Values(
        OpenCase{"NoDevice", -1, 0, {std::string(resources::LoadString(38))}, 0},
        OpenCase{"UnknownCard",
                 0,
                 0,
                 {"ALSA capture device \"hw:9\" cannot be opened: No such device"},
                 0,
                 "ALSA capture device \"hw:9\" cannot be opened: No such device"},
        OpenCase{"BadFormat", 1, 32, {"The sound card cannot capture mono PCM at 11025 Hz"}, 0},
        OpenCase{"UnnamedCode", 1, 99, {"The sound card cannot be opened (error 99)"}, 0},
        OpenCase{"MissingFile",
                 1,
                 platform::kWaveInBadDeviceId,
                 {"in.wav: No such file or directory"},
                 0,
                 "in.wav: No such file or directory"},
        OpenCase{"TwoDevices",
                 2,
                 0,
                 {"There are 2 recording devices, selection by --device NAME"},
                 RunActive | RunLiveDecode}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolma
