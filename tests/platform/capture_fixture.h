#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/buffer_full_events.h"
#include "platform/events.h"
#include "platform/headless/headless_window.h"
#include "platform/wave_input.h"
#include "support/test_paths.h"

namespace tolma::test {

using platform::WaveBuffer;
using platform::WaveInput;

// The program's two capture buffers, `samples` long each.
struct CaptureBuffers {
  CaptureBuffers(uint32_t samples, uint16_t bytesPerSample) {
    for (int i = 0; i < 2; ++i) {
      storage[i].assign(size_t{samples} * bytesPerSample, 0);
      buffers[i].data = storage[i].data();
      buffers[i].bufferBytes = static_cast<uint32_t>(storage[i].size());
      buffers[i].index = i;
    }
  }
  std::array<std::vector<uint8_t>, 2> storage;
  std::array<WaveBuffer, 2> buffers;
};

// The program's side of a capture, reduced to what a device must serve: each
// full buffer is copied and queued again, unless the test holds it back.
class BufferRecorder : public platform::BufferFullEvents {
 public:
  struct Delivery {
    int index;
    uint32_t bytesRecorded;
    std::vector<uint8_t> bytes;
    std::chrono::steady_clock::time_point when;
  };

  explicit BufferRecorder(WaveInput& device)
      : BufferFullEvents([this](WaveBuffer& buffer) { Record(buffer); }), device_(device) {}

  void Record(WaveBuffer& buffer) {
    deliveries.push_back({buffer.index, buffer.bytesRecorded,
                          std::vector<uint8_t>(buffer.data, buffer.data + buffer.bufferBytes),
                          std::chrono::steady_clock::now()});
    if (whileHeld) whileHeld(buffer, deliveries.size());
    if (!requeue) return;
    buffer.bytesRecorded = 0;
    device_.AddBuffer(buffer);
  }

  // Every delivered byte, in order.
  std::vector<uint8_t> Joined() const {
    std::vector<uint8_t> all;
    for (const Delivery& d : deliveries) all.insert(all.end(), d.bytes.begin(), d.bytes.end());
    return all;
  }

  std::vector<Delivery> deliveries;
  bool requeue = true;
  // Runs before the buffer is queued again, with the number of deliveries so far.
  std::function<void(const WaveBuffer&, size_t)> whileHeld;

 private:
  WaveInput& device_;
};

// A headless window whose buffer-full events go to a recorder.
struct CaptureHarness {
  explicit CaptureHarness(WaveInput& device) : recorder(device) { window.SetHandler(&recorder); }

  // Dispatches events until `count` buffers came; false when one took longer
  // than `patience`.
  bool Collect(size_t count, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    while (recorder.deliveries.size() < count) {
      if (!window.WaitAndDispatchBufferFull(patience)) return false;
    }
    return true;
  }

  platform::headless::HeadlessWindow window;
  BufferRecorder recorder;
};

// Samples without a pattern a device could fake, from a printed seed.
inline std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
  return bytes;
}

// A folder for the running test alone, gone after it: parameterised cases and
// other build folders run side by side.
class TestFolder {
 public:
  TestFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(getpid());
    std::replace(name.begin(), name.end(), '/', '-');
    path_ = TempDir(name);
  }
  ~TestFolder() { std::filesystem::remove_all(path_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tolma::test
