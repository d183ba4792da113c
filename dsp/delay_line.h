#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace tolma::dsp {

// The last Length() values of a stream, oldest first, always in one
// contiguous run: a ring twice as long as the window, every value written
// at its slot and again one length on, so a dot product over the window
// never wraps. Push allocates nothing.
template <typename T>
class DelayLine {
 public:
  // length >= 1 (std::invalid_argument); the window starts as zeros.
  explicit DelayLine(size_t length) : ring_(2 * length, T{}), length_(length) {
    if (length == 0) throw std::invalid_argument("DelayLine: no length");
  }

  void Reset() {
    std::fill(ring_.begin(), ring_.end(), T{});
    position_ = 0;
  }

  // Takes x and returns the window that ends with it, oldest first.
  const T* Push(T x) {
    ring_[position_] = x;
    ring_[position_ + length_] = x;
    position_ = position_ + 1 == length_ ? 0 : position_ + 1;
    return ring_.data() + position_;
  }

  std::span<const T> Window() const { return {ring_.data() + position_, length_}; }
  size_t Length() const { return length_; }

 private:
  std::vector<T> ring_;
  size_t length_ = 0;
  size_t position_ = 0;
};

}  // namespace tolma::dsp
