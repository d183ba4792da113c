#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/capture.h"
#include "acquisition/program.h"
#include "acquisition/run_control.h"
#include "acquisition/wave_fixture.h"
#include "acquisition/wave_header.h"
#include "dsp/gaussian_noise.h"
#include "platform/buffer_full_events.h"
#include "platform/events.h"
#include "platform/headless/headless_window.h"
#include "platform/stream/stream_wave_input.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"

namespace tolma::test {

using platform::stream::StreamSettings;

// 23 May, 14:30: the clock of every automatic name in these tests.
inline std::tm FixedClock() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 4;
  t.tm_mday = 23;
  t.tm_hour = 14;
  t.tm_min = 30;
  return t;
}

// The stand-by detectors tuned to the short synthesised passes.
inline config::StartupSettings SubcarrierSettings(int16_t startCount = 2, int16_t holdCount = 5) {
  config::StartupSettings s;
  s.subcarrierStartLevel = 1.0f;
  s.subcarrierStartCount = startCount;
  s.subcarrierHoldCount = holdCount;
  return s;
}

// Samples of a clean APT pass with no lead or tail.
inline std::vector<float> AptPass(int lines, synth::Pattern pattern = synth::Pattern::Bars) {
  synth::AptOptions o;
  o.lines = lines;
  o.pattern = pattern;
  o.leadSeconds = 0;
  o.tailSeconds = 0;
  return synth::SynthesiseApt(o).samples;
}

// Weak white noise, as a receiver gives between passes.
inline std::vector<float> Noise(double seconds, uint64_t seed) {
  std::vector<float> samples(static_cast<size_t>(seconds * synth::kRecordingRate), 0.0f);
  dsp::AddWhiteNoise(samples, 0.003, 0, seed);
  return samples;
}

inline void Append(std::vector<float>& to, const std::vector<float>& samples) {
  to.insert(to.end(), samples.begin(), samples.end());
}

// Two passes of `lines` lines with noise before, between and after them.
inline std::vector<float> TwoPasses(int lines, uint64_t seed) {
  std::vector<float> all = Noise(3, seed);
  Append(all, AptPass(lines, synth::Pattern::Bars));
  Append(all, Noise(8, seed + 1));
  Append(all, AptPass(lines, synth::Pattern::Checker));
  Append(all, Noise(3, seed + 2));
  return all;
}

inline void WriteWave(const std::filesystem::path& path, const std::vector<float>& samples,
                      int bits = 16) {
  const std::vector<uint8_t> bytes = *synth::EncodeWave(samples, bits);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// What a finished WAV file must hold: the canonical header for exactly the
// data bytes that follow it.
inline ::testing::AssertionResult WaveFileComplete(const std::filesystem::path& path,
                                                   uint16_t bytesPerSample) {
  const std::vector<uint8_t> bytes = ReadBytes(path.string());
  if (bytes.size() < acquisition::kWaveHeaderBytes) {
    return ::testing::AssertionFailure() << path << " has " << bytes.size() << " bytes";
  }
  const auto data = static_cast<int32_t>(bytes.size() - acquisition::kWaveHeaderBytes);
  const acquisition::WaveHeader expected = acquisition::BuildWaveHeader(bytesPerSample, data);
  if (!std::equal(expected.begin(), expected.end(), bytes.begin())) {
    return ::testing::AssertionFailure()
           << path << ": the header is not the one for " << data << " data bytes";
  }
  return ::testing::AssertionSuccess();
}

// A folder of its own for one test, with the wav and bmp folders the
// automatic names need.
struct StationFolder : InTempFolder {
  explicit StationFolder(const std::string& name)
      : InTempFolder(name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    std::filesystem::create_directory("wav");
    std::filesystem::create_directory("bmp");
  }
};

// A program whose sound card is a recording replayed through the stream
// device, with a headless window and the fixed clock; driven as tolma-cli
// standby drives it.
class LiveStation : public platform::BufferFullEvents {
 public:
  LiveStation(const config::StartupSettings& settings, const std::string& input,
              StreamSettings::Pacing pacing = StreamSettings::Pacing::AsFastAsTaken)
      : BufferFullEvents([this](platform::WaveBuffer& buffer) { Deliver(buffer); }),
        device(StreamSettingsFor(input, pacing)),
        program(std::make_unique<acquisition::Program>(window, settings)) {
    program->waveInput = &device;
    program->now = FixedClock;
    program->run.nameStamp = acquisition::StartupNameStamp(FixedClock());
    program->parameters.audio16Bit = 1;
    // The passes of these tests are far shorter than a real one.
    program->station.minimumLines = 5;
    window.SetHandler(this);
  }

  // Dispatches buffer-full events until the run ends or the input is used
  // up; then Stop, and the device hands back its buffers, whose events run
  // the stop sequence.
  void RunToEnd() {
    bool stopping = false;
    int quiet = 0;
    while (program->run.status.runMode != 0) {
      const bool dispatched = window.WaitAndDispatchBufferFull(std::chrono::milliseconds(200));
      if (stopping) {
        if (!dispatched && ++quiet > 10) {
          ADD_FAILURE() << "the stop sequence did not run";
          acquisition::Abort(*program);
        }
        continue;
      }
      if (dispatched || !device.InputEnded()) continue;
      stopping = true;
      acquisition::Stop(*program);
      device.Reset();
    }
  }

  // Dispatches `count` events (fewer when the run ends first).
  void Dispatch(int count) {
    for (int i = 0; i < count && program->run.status.runMode != 0; ++i) {
      ASSERT_TRUE(window.WaitAndDispatchBufferFull(std::chrono::seconds(20))) << "no buffer came";
    }
  }

  void Deliver(platform::WaveBuffer& buffer) {
    if (beforeEach) beforeEach(static_cast<int>(modes.size()) + 1);
    acquisition::OnBufferFull(*program, buffer);
    modes.push_back(program->run.status.runMode);
    titles.push_back(window.title);
  }

  // The notification at which the run mode first became `mode` after
  // notification `after` (counting from 1); 0 when it never did.
  int FirstWith(uint16_t mode, int after = 0) const {
    for (size_t i = static_cast<size_t>(after); i < modes.size(); ++i) {
      if (modes[i] == mode) return static_cast<int>(i) + 1;
    }
    return 0;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : window.messages) texts.push_back(m.text);
    return texts;
  }

  platform::headless::HeadlessWindow window;
  platform::stream::StreamWaveInput device;
  std::unique_ptr<acquisition::Program> program;
  // The run mode after each notification.
  std::vector<uint16_t> modes;
  // The window title after each notification.
  std::vector<std::string> titles;
  // Called before each notification with its number, counting from 1.
  std::function<void(int)> beforeEach;

 private:
  static StreamSettings StreamSettingsFor(const std::string& input, StreamSettings::Pacing pacing) {
    StreamSettings s;
    s.path = input;
    s.pacing = pacing;
    return s;
  }
};

}  // namespace tolma::test
