#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolma::enhanced::apt {

// The demodulated levels of the most recent samples, addressed by absolute
// sample number, with running sums so that the sum over any span and the
// integral between fractional positions cost two look-ups. Sample n stands
// for the interval [n - 0.5, n + 0.5) when integrating.
class LevelHistory {
 public:
  // capacity in samples; the only allocation.
  void Reset(int64_t capacity);
  void Push(float level);  // allocates nothing

  int64_t Begin() const { return end_ - held_; }  // oldest sample held
  int64_t End() const { return end_; }            // one past the newest
  float At(int64_t n) const { return levels_[Slot(n)]; }
  // Sum of the samples in [a, b), all held.
  double Sum(int64_t a, int64_t b) const { return Cumulative(b) - Cumulative(a); }
  // Sum of the samples before n since the last Reset, for n in [Begin(), End()].
  double Cumulative(int64_t n) const { return sums_[Slot(n)]; }
  // The integral of the steps since the last Reset up to x, for x within
  // [Begin(), End() - 1]: the integral between two positions is the
  // difference of their areas.
  double Area(double x) const;

 private:
  size_t Slot(int64_t n) const { return static_cast<size_t>(n) & mask_; }

  std::vector<float> levels_;
  std::vector<double> sums_;
  int64_t capacity_ = 1;
  size_t mask_ = 0;
  int64_t end_ = 0;
  int64_t held_ = 0;
  double total_ = 0;
};

}  // namespace tolma::enhanced::apt
