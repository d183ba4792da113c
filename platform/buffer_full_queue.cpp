/*
 * Hands buffer pointers from one thread to another, oldest first, touching the deque only with the
 * mutex held.
 */
#include "platform/buffer_full_queue.h"

namespace tolma::platform {

void BufferFullQueue::Push(WaveBuffer& buffer) {
  {
    std::lock_guard lock(mutex_);
    buffers_.push_back(&buffer);
  }
  posted_.notify_one();
}

WaveBuffer* BufferFullQueue::Take() {
  std::lock_guard lock(mutex_);
  return TakeLocked();
}

WaveBuffer* BufferFullQueue::WaitAndTake(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate handles a buffer pushed before the wait and a spurious wake-up.
  posted_.wait_for(lock, timeout, [this] { return !buffers_.empty(); });
  return TakeLocked();
}

// The caller must hold mutex_.
WaveBuffer* BufferFullQueue::TakeLocked() {
  if (buffers_.empty()) return nullptr;
  WaveBuffer* buffer = buffers_.front();
  buffers_.pop_front();
  return buffer;
}

}  // namespace tolma::platform
