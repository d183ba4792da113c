#include "platform/alsa/alsa_wave_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/capture_fixture.h"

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
