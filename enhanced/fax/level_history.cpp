/*
 * Keeps running sums of levels and powers in a ring, so the mean over a span is the difference of
 * two sums over its length. Push adds one level to the newest sums and takes over the oldest slot,
 * and At reads between slots. The mean functions do not check their span, which must be one that
 * Holds accepts.
 */
#include "enhanced/fax/level_history.h"

#include <bit>
#include <cmath>

namespace tolma::enhanced::fax {

void LevelHistory::Reset(int64_t capacity) {
  // A power of two lets the mask wrap positions: a capacity of 100 gives 128 slots, of which Holds
  // admits the last 126 levels.
  const size_t size = std::bit_ceil(static_cast<size_t>(capacity < 2 ? 2 : capacity) + 2);
  sums_.assign(size, Sums{});
  mask_ = size - 1;
  count_ = 0;
}

void LevelHistory::Push(float level, float power) {
  const Sums& last = Slot(count_);
  const double l = level;
  const double p = power;
  Sums next{last.level + l, last.square + l * l, last.power + p, last.weighted + p * l,
            last.weightedSquare + p * l * l};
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
  // At the newest position the next slot is unwritten or has the oldest sums, so it must not be
  // mixed in.
  if (position == whole) return a;
  const Sums& b = Slot(i + 1);
  const double f = position - whole;
  const auto along = [f](double x, double y) { return x + f * (y - x); };
  return {along(a.level, b.level), along(a.square, b.square), along(a.power, b.power),
          along(a.weighted, b.weighted), along(a.weightedSquare, b.weightedSquare)};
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

LevelHistory::Moments LevelHistory::PowerWeighted(double from, double to) const {
  const Sums a = At(from);
  const Sums b = At(to);
  const double power = b.power - a.power;
  // Without power there is nothing to divide by; mean and variance are then 0.
  if (!(power > 0)) return {};
  const double mean = (b.weighted - a.weighted) / power;
  return {mean, (b.weightedSquare - a.weightedSquare) / power - mean * mean};
}

}  // namespace tolma::enhanced::fax
