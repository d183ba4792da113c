#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace tolma::test {

// Measurements written apart from the generator, to check what it makes.

// Positions where the signal crosses zero, either way, interpolated.
std::vector<double> ZeroCrossings(std::span<const float> s, size_t begin, size_t end);

// Frequency in Hz at 11025 Hz from the zero crossings in [begin, end).
double ZeroCrossingHz(std::span<const float> s, size_t begin, size_t end);

double Rms(std::span<const float> s, size_t begin, size_t end);

// An FM tone cut into half cycles, each called black (near 1500 Hz) or white
// (near 2300 Hz) by its length.
struct HalfCycle {
  double begin = 0;
  double end = 0;
  bool black = false;
};
std::vector<HalfCycle> HalfCycles(std::span<const float> s, size_t begin, size_t end);

}  // namespace tolma::test
