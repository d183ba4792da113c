#include "platform/alsa/alsa_wave_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "acquisition/capture.h"
#include "acquisition/run_control.h"
#include "acquisition/sound_card_commands.h"
#include "platform/buffer_full_events.h"
#include "platform/capture_fixture.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"

namespace tolma::test {
namespace {

using platform::kWaveInBadDeviceId;
using platform::kWaveInBadFormat;
using platform::kWaveInOk;
using platform::alsa::AlsaWaveInput;

// A private ALSA configuration on top of the system's: a capture device that
// plays a raw file, and one that can only record in stereo. ALSA reads it
// through ALSA_CONFIG_PATH at the next open, so no sound card is needed.
class PrivateAlsaConfiguration {
 public:
  explicit PrivateAlsaConfiguration(const std::vector<uint8_t>& audio) {
    WriteFileBytes(dir_ / "capture.raw", audio);
    std::ofstream devices(dir_ / "devices.conf");
    devices << "pcm.tolma_replay {\n"
               "  type file\n"
               "  slave.pcm \"null\"\n"
               "  file \"/dev/null\"\n"
               "  infile \""
            << (dir_ / "capture.raw").string()
            << "\"\n"
               "  format \"raw\"\n"
               "}\n"
               "pcm.tolma_stereo_only {\n"
               "  type multi\n"
               "  slaves.a.pcm \"null\"\n"
               "  slaves.a.channels 2\n"
               "  bindings.0 { slave a; channel 0 }\n"
               "  bindings.1 { slave a; channel 1 }\n"
               "}\n";
    std::ofstream top(dir_ / "asound.conf");
    top << "</usr/share/alsa/alsa.conf>\n<" << (dir_ / "devices.conf").string() << ">\n";
    top.close();
    setenv("ALSA_CONFIG_PATH", (dir_ / "asound.conf").c_str(), 1);
  }
  ~PrivateAlsaConfiguration() { unsetenv("ALSA_CONFIG_PATH"); }

 private:
  TestFolder dir_;
};

class AlsaCapture : public ::testing::TestWithParam<uint16_t> {};

// Four buffers queued before the start take the first four buffers of the
// file, exact and in the order queued.
TEST_P(AlsaCapture, SamplesArriveExactAndInOrder) {
  const uint16_t bytesPerSample = GetParam();
  constexpr uint32_t kSamples = 2048;
  constexpr size_t kBuffers = 4;
  const uint32_t seed = 960u + bytesPerSample;
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::vector<uint8_t> audio = NoiseBytes((kBuffers + 1) * kSamples * bytesPerSample, seed);
  PrivateAlsaConfiguration configuration(audio);

  AlsaWaveInput device("tolma_replay");
  EXPECT_GE(device.DeviceCount(), 1);
  CaptureHarness harness(device);
  harness.recorder.requeue = false;
  std::vector<std::vector<uint8_t>> storage(kBuffers);
  std::vector<WaveBuffer> buffers(kBuffers);
  ASSERT_EQ(device.Open(bytesPerSample, harness.window), kWaveInOk) << device.ErrorText();
  for (size_t k = 0; k < kBuffers; ++k) {
    storage[k].assign(size_t{kSamples} * bytesPerSample, 0);
    buffers[k] = {storage[k].data(), static_cast<uint32_t>(storage[k].size()), 0,
                  static_cast<int>(k)};
    device.AddBuffer(buffers[k]);
  }
  device.Start();
  ASSERT_TRUE(harness.Collect(kBuffers));
  EXPECT_EQ(device.Reset(), 0);
  EXPECT_EQ(device.Close(), 0);

  for (size_t k = 0; k < kBuffers; ++k) {
    EXPECT_EQ(harness.recorder.deliveries[k].index, static_cast<int>(k));
    EXPECT_EQ(harness.recorder.deliveries[k].bytesRecorded, kSamples * bytesPerSample);
  }
  const std::vector<uint8_t> expected(audio.begin(),
                                      audio.begin() + kBuffers * kSamples * bytesPerSample);
  EXPECT_EQ(harness.recorder.Joined(), expected);
  EXPECT_EQ(device.OverrunCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EightAndSixteenBits, AlsaCapture, ::testing::Values(1, 2));

// Reset before any audio came hands both buffers back with nothing in them.
TEST(AlsaReset, HandsBackEveryQueuedBuffer) {
  PrivateAlsaConfiguration configuration(NoiseBytes(4096, 1));
  AlsaWaveInput device("tolma_replay");
  platform::headless::HeadlessWindow window;
  CaptureBuffers buffers(1024, 1);
  ASSERT_EQ(device.Open(1, window), kWaveInOk) << device.ErrorText();
  device.AddBuffer(buffers.buffers[0]);
  device.AddBuffer(buffers.buffers[1]);
  EXPECT_EQ(device.Reset(), 0);
  EXPECT_EQ(window.TakeWaitingBufferFull(), &buffers.buffers[0]);
  EXPECT_EQ(window.TakeWaitingBufferFull(), &buffers.buffers[1]);
  EXPECT_EQ(window.TakeWaitingBufferFull(), nullptr);
  EXPECT_EQ(buffers.buffers[0].bytesRecorded, 0u);
  EXPECT_EQ(device.Close(), 0);
}

// Open errors carry the program's code and ALSA's own words.
TEST(AlsaOpen, ReportsWhyTheDeviceCannotRecord) {
  PrivateAlsaConfiguration configuration(NoiseBytes(4096, 2));
  struct Case {
    const char* device;
    int result;
    const char* words;
  } const cases[] = {
      {"tolma_no_such_device", kWaveInBadDeviceId, "cannot be opened: No such file or directory"},
      {"tolma_stereo_only", kWaveInBadFormat, "cannot capture mono 16-bit PCM at 11025 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    AlsaWaveInput device(c.device);
    platform::headless::HeadlessWindow window;
    EXPECT_EQ(device.Open(2, window), c.result);
    EXPECT_NE(device.ErrorText().find(c.device), std::string::npos) << device.ErrorText();
    EXPECT_NE(device.ErrorText().find(c.words), std::string::npos) << device.ErrorText();
  }
}

}  // namespace
}  // namespace tolma::test

namespace tolma::test {
namespace {

// Picture (command 22) from an ALSA device that plays a recording's samples
// decodes the same picture as the file run of that recording.
TEST(AlsaLivePicture, DecodesAsTheFileRunOfTheSameSamples) {
  synth::AptOptions o;
  o.lines = 30;
  o.snrDb = 30;
  o.leadSeconds = 1;
  const std::vector<uint8_t> wave = *synth::EncodeWave(synth::SynthesiseApt(o).samples, 16);
  const std::vector<uint8_t> samples(wave.begin() + 44, wave.end());
  PrivateAlsaConfiguration configuration(samples);
  const std::filesystem::path dir = TempDir("alsa-live-picture");
  WriteFileBytes(dir / "pass.wav", wave);

  Harness fileRun;
  DecodeFile(*fileRun.program, (dir / "pass.wav").string());
  const int blocks = fileRun.program->run.status.runCount;
  ASSERT_GT(fileRun.program->picture.linesInPicture, 0);

  AlsaWaveInput device("tolma_replay");
  // The file device delivers as fast as it is read, far ahead of a card: the
  // overrun check would stop the run after five buffers.
  config::StartupSettings settings;
  settings.overrunCheck = 0;
  Harness live(settings);
  acquisition::Program& p = *live.program;
  p.parameters.audio16Bit = 1;
  p.waveInput = &device;
  platform::BufferFullEvents events(
      [&p](platform::WaveBuffer& buffer) { acquisition::OnBufferFull(p, buffer); });
  live.window.SetHandler(&events);
  acquisition::LivePicture(p);
  ASSERT_NE(p.run.status.runMode, 0)
      << device.ErrorText() << " / "
      << (live.window.messages.empty() ? "" : live.window.messages.back().text);
  int handled = 0;
  while (handled < blocks && p.run.status.runMode != 0 &&
         live.window.WaitAndDispatchBufferFull(std::chrono::seconds(5))) {
    ++handled;
  }
  acquisition::Stop(p);
  while (p.run.status.runMode != 0 &&
         live.window.WaitAndDispatchBufferFull(std::chrono::seconds(5))) {
  }
  ASSERT_EQ(handled, blocks) << device.ErrorText() << " overruns " << device.OverrunCount();
  EXPECT_EQ(device.OverrunCount(), 0) << "the device lost audio";
  EXPECT_EQ(SavedBitmap(p), SavedBitmap(*fileRun.program));
}

}  // namespace
}  // namespace tolma::test
