#pragma once

#include <span>
#include <vector>

namespace tolma::enhanced::apt {

// Lines of a fixed width held back in the order they came, up to a capacity
// set at Reset, the only allocation.
class LineQueue {
 public:
  void Reset(int width, int capacity);
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ == capacity_; }
  void Push(std::span<const float> levels, double start);  // not when Full
  // The oldest line; valid until it is popped.
  std::span<float> FrontLevels();
  double FrontStart() const { return starts_[first_]; }
  void Pop();

 private:
  size_t width_ = 0;
  size_t capacity_ = 0;
  std::vector<float> levels_;
  std::vector<double> starts_;
  size_t first_ = 0;
  size_t count_ = 0;
};

}  // namespace tolma::enhanced::apt
