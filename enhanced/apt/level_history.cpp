#include "enhanced/apt/level_history.h"

#include <cmath>

namespace tolma::enhanced::apt {

void LevelHistory::Reset(int64_t capacity) {
  capacity_ = capacity;
  levels_.assign(static_cast<size_t>(capacity), 0.0f);
  sums_.assign(static_cast<size_t>(capacity + 1), 0.0);
  end_ = 0;
  held_ = 0;
  total_ = 0;
}

void LevelHistory::Push(float level) {
  levels_[Slot(end_)] = level;
  total_ += level;
  ++end_;
  sums_[static_cast<size_t>(end_ % (capacity_ + 1))] = total_;
  if (held_ < capacity_) ++held_;
}

double LevelHistory::Area(double x) const {
  const double shifted = x + 0.5;
  const auto n = static_cast<int64_t>(std::floor(shifted));
  return Cumulative(n) + (shifted - static_cast<double>(n)) * At(n);
}

}  // namespace tolma::enhanced::apt
