#pragma once

#include <array>

namespace tolma::engine {

// The last N values of a signal, newest first, readable as one contiguous
// run. Each value is stored twice, N apart, so a new sample costs two stores
// instead of shifting the whole history along.
template <int N>
class HistoryRing {
 public:
  // The new value becomes [0]; the oldest drops out.
  void Push(float value) {
    head_ = (head_ + N - 1) % N;
    values_[head_] = value;
    values_[head_ + N] = value;
  }
  // [0] the newest .. [N - 1] the oldest.
  const float* Newest() const { return values_.data() + head_; }

 private:
  std::array<float, 2 * N> values_{};
  int head_ = 0;
};

}  // namespace tolma::engine
