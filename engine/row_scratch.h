#pragma once

#include <cstdint>
#include <vector>

namespace tolma::engine {

// The values of one row's pixels between the passes of the row writing. The
// length is a whole number of groups of kLanes pixels, so that the
// brightness pass runs on whole groups, which the compiler vectorises.
struct RowScratch {
  static constexpr int kLanes = 8;

  std::vector<double> levels;   // the brightness level of each pixel
  std::vector<double> colours;  // the colour level (colour pictures)
  std::vector<int32_t> brightness;
  std::vector<int32_t> colour;

  // Room for `width` pixels; the groups that cover them.
  int Fit(int width) {
    const int groups = (width + kLanes - 1) / kLanes;
    const auto n = static_cast<size_t>(groups) * kLanes;
    if (levels.size() < n) {
      levels.resize(n);
      colours.resize(n);
      brightness.resize(n);
      colour.resize(n);
    }
    return groups;
  }
};

}  // namespace tolma::engine
