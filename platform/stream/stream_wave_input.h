#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/stream/input_reader.h"
#include "platform/stream/stream_settings.h"
#include "platform/wave_input.h"

namespace tolma::platform::stream {

// A wave input fed from a recording or a pipe instead of a sound card: for
// replaying a pass as if it were live and for taking audio from an SDR
// program. Its thread only fills the queued buffers and posts them.
//
// Open errors: kWaveInBadDeviceId when the input cannot be opened,
// kWaveInBadFormat when a WAV header is not 11025 Hz with the sample width
// asked for (or is missing); ErrorText says which and why.
class StreamWaveInput : public WaveInput {
 public:
  explicit StreamWaveInput(StreamSettings settings) : settings_(std::move(settings)) {}
  StreamWaveInput(const StreamWaveInput&) = delete;
  StreamWaveInput& operator=(const StreamWaveInput&) = delete;
  ~StreamWaveInput() override { Close(); }

  int DeviceCount() override { return 1; }
  int Open(uint16_t bytesPerSample, WaveBufferSink& sink) override;
  void AddBuffer(WaveBuffer& buffer) override;
  void Start() override;
  // Stops the device and posts every queued buffer, with nothing recorded.
  int Reset() override;
  int Close() override;
  std::string ErrorText() const override;
  bool CanFallBehind() const override {
    return settings_.pacing == StreamSettings::Pacing::RealTime;
  }

  // True once the input is used up. By then every buffer-full event that
  // carries its samples has been posted, so a loop that sees it may finish
  // after dispatching the events still waiting.
  bool InputEnded() const;
  // Samples that arrived, in real-time pacing, while no buffer was queued.
  uint64_t LostSamples() const;

 private:
  using Clock = std::chrono::steady_clock;

  int Fail(int code, const std::string& reason);
  void Run();
  WaveBuffer* NextBuffer(uint64_t& position);
  bool SkipLostAudio(uint64_t& position);
  size_t Fill(WaveBuffer& buffer, size_t bytes);
  bool WaitUntil(Clock::time_point when);
  void Deliver(WaveBuffer& buffer, uint32_t bytesRecorded);
  void NoteInputEnded();
  bool Stopping() const;
  void StopThread();
  std::string InputName() const;

  const StreamSettings settings_;
  InputReader input_;
  uint16_t bytesPerSample_ = 0;
  WaveBufferSink* sink_ = nullptr;
  std::thread thread_;
  Clock::time_point start_;
  std::array<uint8_t, 4096> discard_{};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<WaveBuffer*> queue_;
  // As fast as taken: the posted buffer the program has not queued again.
  WaveBuffer* awaitingRequeue_ = nullptr;
  bool stopping_ = false;
  bool inputEnded_ = false;
  uint64_t lostSamples_ = 0;
  std::string errorText_;
};

}  // namespace tolma::platform::stream
