#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/wave_input.h"

typedef struct _snd_pcm snd_pcm_t;

namespace tolma::platform::alsa {

// The sound card's input over ALSA. A capture thread reads the device in
// blocking mode, fills the queued buffers in order and posts each full one;
// it touches nothing else. While no buffer is queued the card's own buffer
// holds the audio; when that overruns, the audio is lost (and counted).
//
// A device that fails beyond recovery, or delivers nothing for 10 s, has
// stopped delivering: its queued buffers come back and nothing after them.
//
// Open errors: kWaveInBadDeviceId (no such device), kWaveInAllocated (busy),
// kWaveInNoMemory, kWaveInBadFormat (no mono 8- or 16-bit capture at
// 11025 Hz), kWaveInNoDriver (anything else); ErrorText has ALSA's own words.
class AlsaWaveInput : public WaveInput {
 public:
  explicit AlsaWaveInput(std::string deviceName = "default");
  AlsaWaveInput(const AlsaWaveInput&) = delete;
  AlsaWaveInput& operator=(const AlsaWaveInput&) = delete;
  ~AlsaWaveInput() override { Close(); }

  int DeviceCount() override;
  int Open(uint16_t bytesPerSample, WaveBufferSink& sink) override;
  void AddBuffer(WaveBuffer& buffer) override;
  void Start() override;
  // Stops the capture and posts every queued buffer; the one being filled
  // says how much it holds.
  int Reset() override;
  int Close() override;
  std::string ErrorText() const override;
  bool StoppedDelivering() const override;

  // Overruns of the device's own buffer that the capture recovered from.
  int OverrunCount() const;

 private:
  int SetFormat(uint16_t bytesPerSample);
  int Fail(int code, const std::string& what, int alsaError);
  void NoteError(const std::string& what, int alsaError);
  void NoteSilence();
  void Run();
  bool Recover(int alsaError);
  void GiveUp();
  WaveBuffer* WaitForQueued();
  void TakeFrames(WaveBuffer& buffer, long frames);
  bool Stopping() const;
  void StopThread();

  const std::string deviceName_;
  snd_pcm_t* pcm_ = nullptr;
  uint16_t bytesPerSample_ = 0;
  unsigned long periodFrames_ = 0;
  WaveBufferSink* sink_ = nullptr;
  std::thread thread_;
  uint32_t filledBytes_ = 0;  // of the first queued buffer; the capture thread's own

  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<WaveBuffer*> queue_;
  bool stopping_ = false;
  int overruns_ = 0;
  bool stoppedDelivering_ = false;
  std::string errorText_;
};

}  // namespace tolma::platform::alsa
