#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolma::enhanced::fax {

// The recent past of the demodulated levels as running sums, so the mean of
// any span costs a few look-ups whatever its length. Positions count levels
// since Reset; a level i covers positions [i, i + 1), and a span may start
// and end anywhere between.
class LevelHistory {
 public:
  // Keeps at least `capacity` levels (allocates).
  void Reset(int64_t capacity);
  void Push(float level, float power);

  int64_t Count() const { return count_; }
  // Whether [from, to) lies within what is held.
  bool Holds(double from, double to) const;
  // Means over [from, to), from < to, a span that Holds.
  double MeanLevel(double from, double to) const;
  double MeanSquare(double from, double to) const;
  double MeanPower(double from, double to) const;
  // Mean and variance of the levels over [from, to), each weighted by its
  // discriminator power, so a fade within the span counts for little.
  struct Moments {
    double mean = 0;
    double variance = 0;
  };
  Moments PowerWeighted(double from, double to) const;

 private:
  struct Sums {
    double level = 0;
    double square = 0;
    double power = 0;
    double weighted = 0;        // power x level
    double weightedSquare = 0;  // power x level^2
  };

 public:
  // The running sums at one position, for runs of spans that share their
  // ends (the pixels of a line): each end is looked up once.
  struct Point {
    double position = 0;
    Sums sums;
  };
  Point PointAt(double position) const { return {position, At(position)}; }
  static double MeanLevel(const Point& a, const Point& b) {
    return (b.sums.level - a.sums.level) / (b.position - a.position);
  }
  static double MeanPower(const Point& a, const Point& b) {
    return (b.sums.power - a.sums.power) / (b.position - a.position);
  }

 private:
  Sums At(double position) const;
  const Sums& Slot(int64_t i) const { return sums_[static_cast<size_t>(i) & mask_]; }

  std::vector<Sums> sums_;  // sums_[i & mask_]: the sums of levels 0 .. i - 1
  size_t mask_ = 0;
  int64_t count_ = 0;
};

}  // namespace tolma::enhanced::fax
