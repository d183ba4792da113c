/*
 * Keeps lines in one flat block of slots used as a ring: Push writes behind the newest line and
 * Pop only moves the front index, so no levels are shifted.
 */
#include "enhanced/apt/line_queue.h"

#include <algorithm>

namespace tolma::enhanced::apt {

void LineQueue::Reset(int width, int capacity) {
  width_ = static_cast<size_t>(std::max(width, 0));
  capacity_ = static_cast<size_t>(std::max(capacity, 0));
  levels_.assign(width_ * capacity_, 0.0f);
  starts_.assign(capacity_, 0);
  first_ = 0;
  count_ = 0;
}

void LineQueue::Push(std::span<const float> levels, double start) {
  // With capacity 0 the queue is Full and Empty at once, so neither modulo divides by zero.
  if (Full()) return;
  const size_t slot = (first_ + count_) % capacity_;
  std::copy_n(levels.begin(), std::min(levels.size(), width_), levels_.begin() + slot * width_);
  starts_[slot] = start;
  ++count_;
}

std::span<float> LineQueue::FrontLevels() {
  return {levels_.data() + first_ * width_, width_};
}

void LineQueue::Pop() {
  if (Empty()) return;
  first_ = (first_ + 1) % capacity_;
  --count_;
}

}  // namespace tolma::enhanced::apt
