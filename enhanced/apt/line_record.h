#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolma::enhanced::apt {

// What was measured of one line's sync.
struct LineMeasurement {
  double start = 0;    // score peak, in samples: the line starts half a sample before
  double quality = 0;  // correlation of the syncs with the template
  double white = 0;    // the syncs' levels
  double black = 0;
  bool good = false;  // taken into the fits
};

// The measurements of the most recent lines by line number, a ring.
class LineRecord {
 public:
  void Reset(int capacity) {
    lines_.assign(static_cast<size_t>(capacity), {});
    capacity_ = capacity;
  }
  int Capacity() const { return capacity_; }
  LineMeasurement& operator[](int64_t line) { return lines_[Slot(line)]; }
  const LineMeasurement& operator[](int64_t line) const { return lines_[Slot(line)]; }

 private:
  size_t Slot(int64_t line) const { return static_cast<size_t>(line % capacity_); }
  std::vector<LineMeasurement> lines_;
  int capacity_ = 1;
};

}  // namespace tolma::enhanced::apt
