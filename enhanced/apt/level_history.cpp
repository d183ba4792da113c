#include "enhanced/apt/level_history.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tolma::enhanced::apt {

void LevelHistory::Reset(int64_t capacity) {
  capacity_ = std::max<int64_t>(capacity, 1);
  // Both rings a power of two long, so that a slot is a mask, not a division:
  // the sync scores read the running sums many times a sample.
  const auto ring = std::bit_ceil(static_cast<uint64_t>(capacity_ + 1));
  mask_ = ring - 1;
  levels_.assign(ring, 0.0f);
  sums_.assign(ring, 0.0);
  end_ = 0;
  held_ = 0;
  total_ = 0;
}

void LevelHistory::Push(float level) {
  levels_[Slot(end_)] = level;
  total_ += level;
  ++end_;
  sums_[Slot(end_)] = total_;
  if (held_ < capacity_) ++held_;
}

double LevelHistory::Area(double x) const {
  const double shifted = x + 0.5;
  const auto n = static_cast<int64_t>(std::floor(shifted));
  return Cumulative(n) + (shifted - static_cast<double>(n)) * At(n);
}

}  // namespace tolma::enhanced::apt
