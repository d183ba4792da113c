/*
 * Plays a file or pipe as if it were a wave input device, filling queued buffers on its own thread
 * and posting them to a sink. Open checks the input, AddBuffer queues, Start launches Run, and Run
 * repeats NextBuffer, Fill, a timed wait and Deliver. The mutex guards the queue, the stop flag
 * and the status values, and the condition variable wakes the thread for new buffers and for
 * stopping. Reset hands waiting buffers back empty, while Close just forgets them, so a caller
 * that wants them back resets first.
 */
#include "platform/stream/stream_wave_input.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <system_error>

#include "platform/stream/sample_clock.h"
#include "platform/stream/wave_header_check.h"

namespace tolma::platform::stream {
namespace {

// Eight-bit wave samples are unsigned, so silence is the midpoint; for 16-bit samples it is zero.
constexpr uint8_t kSilence8Bit = 128;

}  // namespace

// No device thread runs while the device is closed, so only the error text
// needs the lock here.
int StreamWaveInput::Open(uint16_t bytesPerSample, WaveBufferSink& sink) {
  if (sink_ != nullptr) return Fail(kWaveInAllocated, "already open");
  if (bytesPerSample != 1 && bytesPerSample != 2) {
    return Fail(kWaveInBadFormat, std::to_string(bytesPerSample) + " bytes a sample");
  }
  const bool adopted = settings_.descriptor >= 0;
  if (const int error = adopted ? input_.Adopt(settings_.descriptor) : input_.Open(settings_.path);
      error != 0) {
    return Fail(error == ENOMEM ? kWaveInNoMemory : kWaveInBadDeviceId,
                std::generic_category().message(error));
  }
  // This consumes the header, so the device thread starts at the first sample. On a pipe it can
  // wait for the bytes to come.
  if (settings_.format == StreamSettings::Format::Wav) {
    std::array<uint8_t, kWaveHeaderBytes> header{};
    const size_t got = input_.Read(header.data(), header.size());
    std::string reason;
    if (CheckWaveHeader(std::span(header.data(), got), bytesPerSample, reason) != kWaveInOk) {
      input_.Close();
      return Fail(kWaveInBadFormat, reason);
    }
  }
  std::lock_guard lock(mutex_);
  bytesPerSample_ = bytesPerSample;
  sink_ = &sink;
  inputEnded_ = false;
  lostSamples_ = 0;
  errorText_.clear();
  return kWaveInOk;
}

int StreamWaveInput::Fail(int code, const std::string& reason) {
  // Takes the lock itself, so it must not be called with the mutex held.
  std::lock_guard lock(mutex_);
  errorText_ = InputName() + ": " + reason;
  return code;
}

void StreamWaveInput::AddBuffer(WaveBuffer& buffer) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&buffer);
    if (awaitingRequeue_ == &buffer) awaitingRequeue_ = nullptr;
  }
  changed_.notify_all();
}

void StreamWaveInput::Start() {
  // A thread that ran to the end of the input is still joinable, so a new start needs Reset or
  // Close first.
  if (sink_ == nullptr || thread_.joinable()) return;
  start_ = Clock::now();
  thread_ = std::thread(&StreamWaveInput::Run, this);
}

int StreamWaveInput::Reset() {
  // The thread must be gone first, as it may be filling the buffer at the front of the queue.
  StopThread();
  std::deque<WaveBuffer*> handedBack;
  {
    std::lock_guard lock(mutex_);
    handedBack.swap(queue_);
    awaitingRequeue_ = nullptr;
  }
  // Buffers queued on a closed device have no window to go to.
  if (sink_ == nullptr) return 0;
  for (WaveBuffer* buffer : handedBack) {
    buffer->bytesRecorded = 0;
    sink_->PostBufferFull(*buffer);
  }
  return 0;
}

int StreamWaveInput::Close() {
  StopThread();
  std::lock_guard lock(mutex_);
  queue_.clear();
  awaitingRequeue_ = nullptr;
  input_.Close();
  sink_ = nullptr;
  return 0;
}

std::string StreamWaveInput::ErrorText() const {
  std::lock_guard lock(mutex_);
  return errorText_;
}

bool StreamWaveInput::InputEnded() const {
  std::lock_guard lock(mutex_);
  return inputEnded_;
}

uint64_t StreamWaveInput::LostSamples() const {
  std::lock_guard lock(mutex_);
  return lostSamples_;
}

void StreamWaveInput::Run() {
  const bool realTime = settings_.pacing == StreamSettings::Pacing::RealTime;
  const bool stopAtEnd = settings_.atEnd == StreamSettings::AtEnd::Stop;
  uint64_t position = 0;  // samples since the start, delivered or lost
  // Silence after the end comes as a sound card that hears nothing would
  // bring it, whatever the pacing: a run can wait on it without spinning.
  std::optional<Clock::time_point> silenceStart;
  uint64_t silenceFrom = 0;
  while (WaveBuffer* buffer = NextBuffer(position)) {
    const uint32_t samples = buffer->bufferBytes / bytesPerSample_;
    // Whole samples only: a 5-byte buffer with 2-byte samples takes 2 samples, 4 bytes.
    const size_t bytes = size_t{samples} * bytesPerSample_;
    const size_t got = Fill(*buffer, bytes);
    // An interrupted read leaves the buffer partly filled. It is still queued, so Reset can hand
    // it back.
    if (Stopping()) return;
    // The input ended exactly at a buffer's edge, so no empty buffer is delivered.
    if (got == 0 && input_.Ended() && stopAtEnd) {
      NoteInputEnded();
      return;
    }
    if (!realTime && got == 0 && input_.Ended() && !silenceStart) {
      silenceStart = Clock::now();
      silenceFrom = position;
    }
    // Advanced before the wait, because a buffer is due when its last sample arrives: the first
    // one of 11025 samples comes one second after the start.
    position += samples;
    if (realTime && !WaitUntil(start_ + TimeOfSamples(position))) return;
    if (silenceStart && !WaitUntil(*silenceStart + TimeOfSamples(position - silenceFrom))) return;
    // With Stop the recorded length counts only bytes from the input, not the padding; with
    // Silence the padding counts as recorded.
    Deliver(*buffer, static_cast<uint32_t>(stopAtEnd ? got : bytes));
    if (input_.Ended()) {
      NoteInputEnded();
      if (stopAtEnd) return;
    }
  }
}

WaveBuffer* StreamWaveInput::NextBuffer(uint64_t& position) {
  const bool realTime = settings_.pacing == StreamSettings::Pacing::RealTime;
  std::unique_lock lock(mutex_);
  // Noted before waiting: audio is lost only if the queue was empty on arrival here. A thread that
  // is merely late with buffers queued skips nothing.
  const bool nothingQueued = queue_.empty();
  changed_.wait(lock, [&] {
    return stopping_ || (!queue_.empty() && (realTime || awaitingRequeue_ == nullptr));
  });
  if (stopping_) return nullptr;
  // The buffer stays in the queue until Deliver, so stopping in between does not lose it.
  WaveBuffer* buffer = queue_.front();
  // SkipLostAudio locks the same mutex, which is not recursive.
  lock.unlock();
  if (realTime && nothingQueued && !SkipLostAudio(position)) return nullptr;
  return buffer;
}

// A sound card goes on recording while no buffer is queued; what it records
// then is gone.
bool StreamWaveInput::SkipLostAudio(uint64_t& position) {
  const uint64_t arrived = SamplesArrivedBy(Clock::now() - start_);
  if (arrived <= position) return true;
  const uint64_t samples = arrived - position;
  // At position 11025 with 22050 arrived, 11025 samples are skipped, 22050 bytes at 2 bytes each.
  // If the input ends after 10000 of them, 12050 bytes are left, or 6025 samples, so 5000 count as
  // lost with Stop and all 11025 with Silence.
  uint64_t bytesLeft = samples * bytesPerSample_;
  while (bytesLeft > 0 && !input_.Ended() && !Stopping()) {
    bytesLeft -= input_.Read(discard_.data(), std::min<uint64_t>(bytesLeft, discard_.size()));
  }
  const bool silenceAfterEnd = settings_.atEnd == StreamSettings::AtEnd::Silence;
  const uint64_t lost = silenceAfterEnd ? samples : samples - bytesLeft / bytesPerSample_;
  position = arrived;
  std::lock_guard lock(mutex_);
  lostSamples_ += lost;
  return !stopping_;
}

// Past the end of the input the buffer holds silence.
size_t StreamWaveInput::Fill(WaveBuffer& buffer, size_t bytes) {
  const size_t got = input_.Read(buffer.data, bytes);
  const uint8_t silence = bytesPerSample_ == 1 ? kSilence8Bit : 0;
  std::fill(buffer.data + got, buffer.data + bytes, silence);
  return got;
}

bool StreamWaveInput::WaitUntil(Clock::time_point when) {
  std::unique_lock lock(mutex_);
  // AddBuffer signals the same condition; the predicate keeps such a wake-up from ending the wait
  // early.
  changed_.wait_until(lock, when, [this] { return stopping_; });
  return !stopping_;
}

void StreamWaveInput::Deliver(WaveBuffer& buffer, uint32_t bytesRecorded) {
  {
    std::lock_guard lock(mutex_);
    queue_.pop_front();
    buffer.bytesRecorded = bytesRecorded;
    // Set before the buffer is posted. The receiver may queue it again at once, and a mark set
    // after that would never be cleared, leaving NextBuffer waiting.
    if (settings_.pacing == StreamSettings::Pacing::AsFastAsTaken) awaitingRequeue_ = &buffer;
  }
  // Posted without the lock, so the sink may call AddBuffer straight away.
  sink_->PostBufferFull(buffer);
}

void StreamWaveInput::NoteInputEnded() {
  std::lock_guard lock(mutex_);
  inputEnded_ = true;
  if (input_.ReadError() != 0) {
    errorText_ = InputName() + ": " + std::generic_category().message(input_.ReadError());
  }
}

bool StreamWaveInput::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void StreamWaveInput::StopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The thread can be waiting on the condition or inside a read, so both are woken. The interrupt
  // is cleared only after the join, or the reader could miss it. The join also means this must not
  // run on the device thread.
  changed_.notify_all();
  input_.Interrupt();
  thread_.join();
  input_.ClearInterrupt();
  std::lock_guard lock(mutex_);
  // Lowered again so that a later Start can run.
  stopping_ = false;
}

std::string StreamWaveInput::InputName() const {
  return settings_.path == "-" ? std::string("standard input") : settings_.path;
}

}  // namespace tolma::platform::stream
