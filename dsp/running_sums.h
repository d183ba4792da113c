#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolma::dsp {

// The recent past of a stream with its running sums, so that the sum over
// any span costs two look-ups whatever its length. Positions count the
// values pushed since Reset; value i covers positions [i, i + 1), so the sum
// up to a fractional position runs linearly through the span of the value
// it falls in (the values are steps). A stream whose value i is its sample
// at time i reads time t at position t + 0.5.
//
// T is a number or a record of numbers with T + T and T * double, summed
// in the order pushed. Push allocates nothing.
template <typename T>
class RunningSums {
 public:
  // Keeps the last `capacity` values (at least 1); the only allocation.
  void Reset(int64_t capacity) {
    capacity_ = std::max<int64_t>(capacity, 1);
    // A power of two, so a slot is a mask: the scores read the sums many
    // times a value.
    const auto ring = std::bit_ceil(static_cast<uint64_t>(capacity_ + 1));
    mask_ = ring - 1;
    values_.assign(ring, T{});
    sums_.assign(ring, T{});
    count_ = 0;
  }

  void Push(const T& value) {
    const T& before = sums_[Slot(count_)];
    values_[Slot(count_)] = value;
    ++count_;
    sums_[Slot(count_)] = before + value;
  }

  int64_t Count() const { return count_; }            // values pushed
  int64_t Oldest() const { return count_ - Held(); }  // the first value held
  int64_t Held() const { return std::min(count_, capacity_); }
  // Whether [from, to), from < to, lies within what is held.
  bool Holds(double from, double to) const {
    return from >= static_cast<double>(Oldest()) && to <= static_cast<double>(count_) && from < to;
  }

  // Value i, for i in [Oldest(), Count()).
  const T& Value(int64_t i) const { return values_[Slot(i)]; }
  // The sum of the values before position i, for i in [Oldest(), Count()].
  const T& SumTo(int64_t i) const { return sums_[Slot(i)]; }
  // The same at a fractional position, for x in [Oldest(), Count()].
  T SumTo(double x) const {
    const double whole = std::floor(x);
    const auto i = static_cast<int64_t>(whole);
    if (x == whole) return SumTo(i);
    return SumTo(i) + Value(i) * (x - whole);
  }

 private:
  size_t Slot(int64_t i) const { return static_cast<size_t>(i) & mask_; }

  std::vector<T> values_;
  std::vector<T> sums_;
  int64_t capacity_ = 1;
  size_t mask_ = 0;
  int64_t count_ = 0;
};

}  // namespace tolma::dsp
