#include "enhanced/fax/level_history.h"

#include <bit>
#include <cmath>

namespace tolma::enhanced::fax {

void LevelHistory::Reset(int64_t capacity) {
  const size_t size = std::bit_ceil(static_cast<size_t>(capacity < 2 ? 2 : capacity) + 2);
  sums_.assign(size, Sums{});
  mask_ = size - 1;
  count_ = 0;
}

void LevelHistory::Push(float level, float power) {
  const Sums& last = Slot(count_);
  const double l = level;
  Sums next{last.level + l, last.square + l * l, last.power + power};
  ++count_;
  sums_[static_cast<size_t>(count_) & mask_] = next;
}

bool LevelHistory::Holds(double from, double to) const {
  const double oldest = static_cast<double>(count_) - static_cast<double>(mask_) + 1;
  return from >= 0 && from >= oldest && to <= static_cast<double>(count_) && from < to;
}

// The running sums at a fractional position: the levels are taken as steps,
// so the sums run linearly through each level's span.
LevelHistory::Sums LevelHistory::At(double position) const {
  const double whole = std::floor(position);
  const int64_t i = static_cast<int64_t>(whole);
  const Sums& a = Slot(i);
  if (position == whole) return a;
  const Sums& b = Slot(i + 1);
  const double f = position - whole;
  return {a.level + f * (b.level - a.level), a.square + f * (b.square - a.square),
          a.power + f * (b.power - a.power)};
}

double LevelHistory::MeanLevel(double from, double to) const {
  return (At(to).level - At(from).level) / (to - from);
}

double LevelHistory::MeanSquare(double from, double to) const {
  return (At(to).square - At(from).square) / (to - from);
}

double LevelHistory::MeanPower(double from, double to) const {
  return (At(to).power - At(from).power) / (to - from);
}

}  // namespace tolma::enhanced::fax
