#include "platform/alsa/alsa_wave_input.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "platform/alsa/capture_device_count.h"
#include "platform/alsa/open_error.h"
#include "platform/alsa/quiet_library.h"

namespace tolma::platform::alsa {
namespace {

constexpr unsigned kSampleRate = 11025;
// About 93 ms a read and 0.74 s of room in the device, so a busy machine
// does not overrun the card while the thread waits to run.
constexpr snd_pcm_uframes_t kPeriodFrames = 1024;
constexpr snd_pcm_uframes_t kBufferFrames = 8192;
// How long a read may wait before the thread looks for a stop again.
constexpr int kWaitMilliseconds = 200;
// A running capture that delivers nothing for this long has stopped: a card
// gone from the bus does not always say so.
constexpr int kSilentWaits = 10 * 1000 / kWaitMilliseconds;

struct HwParamsFree {
  void operator()(snd_pcm_hw_params_t* params) const { snd_pcm_hw_params_free(params); }
};

}  // namespace

AlsaWaveInput::AlsaWaveInput(std::string deviceName) : deviceName_(std::move(deviceName)) {
  QuietLibraryMessages();
}

int AlsaWaveInput::DeviceCount() {
  int openError = 0;
  const int count = CountCaptureDevices(deviceName_, openError);
  if (count == 0) NoteError("cannot be opened", openError);
  return count;
}

int AlsaWaveInput::Open(uint16_t bytesPerSample, WaveBufferSink& sink) {
  if (pcm_ != nullptr) return Fail(kWaveInAllocated, "is already open", -EBUSY);
  if (bytesPerSample != 1 && bytesPerSample != 2) {
    return Fail(kWaveInBadFormat, "cannot capture samples of that width", -EINVAL);
  }
  // A blocking open of a busy card waits for it to be free; the program wants
  // to hear that it is busy. The reads block all the same.
  if (const int error =
          snd_pcm_open(&pcm_, deviceName_.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
      error < 0) {
    pcm_ = nullptr;
    return Fail(WaveInResultOfOpenError(error), "cannot be opened", error);
  }
  snd_pcm_nonblock(pcm_, 0);
  if (const int error = SetFormat(bytesPerSample); error < 0) {
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    return Fail(
        kWaveInBadFormat,
        "cannot capture mono " + std::to_string(8 * bytesPerSample) + "-bit PCM at 11025 Hz",
        error);
  }
  bytesPerSample_ = bytesPerSample;
  sink_ = &sink;
  filledBytes_ = 0;
  std::lock_guard lock(mutex_);
  overruns_ = 0;
  stoppedDelivering_ = false;
  errorText_.clear();
  return kWaveInOk;
}

int AlsaWaveInput::SetFormat(uint16_t bytesPerSample) {
  snd_pcm_hw_params_t* raw = nullptr;
  if (const int error = snd_pcm_hw_params_malloc(&raw); error < 0) return error;
  const std::unique_ptr<snd_pcm_hw_params_t, HwParamsFree> params(raw);
  const snd_pcm_format_t format = bytesPerSample == 1 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  snd_pcm_uframes_t period = kPeriodFrames;
  snd_pcm_uframes_t buffer = kBufferFrames;
  int direction = 0;
  int error = snd_pcm_hw_params_any(pcm_, raw);
  if (error >= 0) error = snd_pcm_hw_params_set_access(pcm_, raw, SND_PCM_ACCESS_RW_INTERLEAVED);
  if (error >= 0) error = snd_pcm_hw_params_set_format(pcm_, raw, format);
  if (error >= 0) error = snd_pcm_hw_params_set_channels(pcm_, raw, 1);
  if (error >= 0) error = snd_pcm_hw_params_set_rate(pcm_, raw, kSampleRate, 0);
  if (error >= 0) error = snd_pcm_hw_params_set_period_size_near(pcm_, raw, &period, &direction);
  if (error >= 0) error = snd_pcm_hw_params_set_buffer_size_near(pcm_, raw, &buffer);
  if (error >= 0) error = snd_pcm_hw_params(pcm_, raw);
  if (error >= 0) error = snd_pcm_hw_params_get_period_size(raw, &period, &direction);
  periodFrames_ = std::max<snd_pcm_uframes_t>(period, 1);
  return error;
}

int AlsaWaveInput::Fail(int code, const std::string& what, int alsaError) {
  NoteError(what, alsaError);
  return code;
}

void AlsaWaveInput::NoteError(const std::string& what, int alsaError) {
  std::lock_guard lock(mutex_);
  errorText_ =
      "ALSA capture device \"" + deviceName_ + "\" " + what + ": " + snd_strerror(alsaError);
}

void AlsaWaveInput::NoteSilence() {
  std::lock_guard lock(mutex_);
  errorText_ = "ALSA capture device \"" + deviceName_ + "\" delivered no audio for " +
               std::to_string(kSilentWaits * kWaitMilliseconds / 1000) + " s";
}

void AlsaWaveInput::AddBuffer(WaveBuffer& buffer) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&buffer);
  }
  queued_.notify_one();
}

void AlsaWaveInput::Start() {
  if (pcm_ == nullptr || thread_.joinable()) return;
  // After a reset the device must be made ready again.
  if (snd_pcm_state(pcm_) == SND_PCM_STATE_SETUP) snd_pcm_prepare(pcm_);
  if (const int error = snd_pcm_start(pcm_); error < 0) {
    NoteError("cannot be started", error);
    return;
  }
  thread_ = std::thread(&AlsaWaveInput::Run, this);
}

int AlsaWaveInput::Reset() {
  StopThread();
  if (pcm_ != nullptr) snd_pcm_drop(pcm_);
  std::deque<WaveBuffer*> handedBack;
  {
    std::lock_guard lock(mutex_);
    handedBack.swap(queue_);
  }
  // Buffers queued on a closed device have no window to go to.
  if (sink_ == nullptr) return 0;
  for (WaveBuffer* buffer : handedBack) {
    buffer->bytesRecorded = filledBytes_;
    filledBytes_ = 0;
    sink_->PostBufferFull(*buffer);
  }
  return 0;
}

int AlsaWaveInput::Close() {
  StopThread();
  if (pcm_ != nullptr) snd_pcm_close(pcm_);
  pcm_ = nullptr;
  sink_ = nullptr;
  filledBytes_ = 0;
  std::lock_guard lock(mutex_);
  queue_.clear();
  return 0;
}

std::string AlsaWaveInput::ErrorText() const {
  std::lock_guard lock(mutex_);
  return errorText_;
}

bool AlsaWaveInput::StoppedDelivering() const {
  std::lock_guard lock(mutex_);
  return stoppedDelivering_;
}

int AlsaWaveInput::OverrunCount() const {
  std::lock_guard lock(mutex_);
  return overruns_;
}

// The capture thread. It reads only into a queued buffer: while none is
// queued the card keeps what arrives in its own buffer, and only an overrun
// of that (recovered and counted) loses audio. Every wait is bounded, so a
// stop is seen even when the device delivers nothing.
void AlsaWaveInput::Run() {
  int silentWaits = 0;
  while (!Stopping()) {
    WaveBuffer* buffer = WaitForQueued();
    if (buffer == nullptr) continue;
    const int ready = snd_pcm_wait(pcm_, kWaitMilliseconds);
    if (ready < 0 && !Recover(ready)) return GiveUp();
    if (ready == 0 && ++silentWaits == kSilentWaits) {
      NoteSilence();
      return GiveUp();
    }
    if (ready <= 0) continue;
    const snd_pcm_uframes_t frames = std::min<snd_pcm_uframes_t>(
        periodFrames_, (buffer->bufferBytes - filledBytes_) / bytesPerSample_);
    const snd_pcm_sframes_t got =
        frames == 0 ? 0 : snd_pcm_readi(pcm_, buffer->data + filledBytes_, frames);
    if (got < 0) {
      if (!Recover(static_cast<int>(got))) return GiveUp();
      continue;
    }
    silentWaits = 0;
    TakeFrames(*buffer, got);
  }
}

// The program hears of a device gone only through its buffers: each queued
// one comes back with what it holds.
void AlsaWaveInput::GiveUp() {
  std::deque<WaveBuffer*> handedBack;
  {
    std::lock_guard lock(mutex_);
    stoppedDelivering_ = true;
    handedBack.swap(queue_);
  }
  for (WaveBuffer* buffer : handedBack) {
    buffer->bytesRecorded = filledBytes_;
    filledBytes_ = 0;
    sink_->PostBufferFull(*buffer);
  }
}

bool AlsaWaveInput::Recover(int alsaError) {
  if (alsaError == -EAGAIN) return true;
  if (snd_pcm_recover(pcm_, alsaError, 1) < 0) {
    NoteError("stopped delivering", alsaError);
    return false;
  }
  if (alsaError == -EPIPE) {
    std::lock_guard lock(mutex_);
    ++overruns_;
  }
  // Recovery leaves a capture prepared but not running; a running one
  // refuses the start, which is as good.
  snd_pcm_start(pcm_);
  return true;
}

WaveBuffer* AlsaWaveInput::WaitForQueued() {
  std::unique_lock lock(mutex_);
  queued_.wait_for(lock, std::chrono::milliseconds(kWaitMilliseconds),
                   [this] { return stopping_ || !queue_.empty(); });
  return queue_.empty() ? nullptr : queue_.front();
}

void AlsaWaveInput::TakeFrames(WaveBuffer& buffer, long frames) {
  filledBytes_ += static_cast<uint32_t>(frames) * bytesPerSample_;
  if (buffer.bufferBytes - filledBytes_ >= bytesPerSample_) return;
  {
    std::lock_guard lock(mutex_);
    queue_.pop_front();
    buffer.bytesRecorded = filledBytes_;
  }
  filledBytes_ = 0;
  sink_->PostBufferFull(buffer);
}

bool AlsaWaveInput::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void AlsaWaveInput::StopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  thread_.join();
  std::lock_guard lock(mutex_);
  stopping_ = false;
}

}  // namespace tolma::platform::alsa
