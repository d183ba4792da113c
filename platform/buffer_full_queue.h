#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/wave_input.h"

namespace tolma::platform {

// The buffer-full events waiting in a window's queue, oldest first: the
// device's thread posts them, the window's thread takes them.
class BufferFullQueue {
 public:
  void Push(WaveBuffer& buffer);
  // The oldest waiting buffer, or nullptr.
  WaveBuffer* Take();
  // The oldest buffer, waiting up to `timeout` for one; nullptr if none came.
  WaveBuffer* WaitAndTake(std::chrono::milliseconds timeout);

 private:
  WaveBuffer* TakeLocked();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<WaveBuffer*> buffers_;
};

}  // namespace tolma::platform
