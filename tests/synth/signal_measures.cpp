/*
 * Measures a signal's level by its root mean square and its timing by its zero crossings, which
 * ZeroCrossings finds for both the frequency and the half cycles.
 */
#include "synth/signal_measures.h"

#include <cmath>

namespace tolma::test {

std::vector<double> ZeroCrossings(std::span<const float> s, size_t begin, size_t end) {
  std::vector<double> at;
  for (size_t n = begin + 1; n < end; ++n) {
    const double a = s[n - 1];
    const double b = s[n];
    // Zero counts as positive, so a sample exactly on zero gives one crossing. From -1 to 3 the
    // crossing lies a quarter of the way.
    if ((a < 0 && b >= 0) || (a >= 0 && b < 0))
      at.push_back(static_cast<double>(n - 1) + a / (a - b));
  }
  return at;
}

double ZeroCrossingHz(std::span<const float> s, size_t begin, size_t end) {
  const std::vector<double> at = ZeroCrossings(s, begin, end);
  if (at.size() < 3) return 0;
  // N crossings enclose N - 1 half cycles.
  return (static_cast<double>(at.size()) - 1) / 2 / (at.back() - at.front()) * 11025;
}

// The range must not be empty, or 0 / 0 gives NaN.
double Rms(std::span<const float> s, size_t begin, size_t end) {
  double sum = 0;
  for (size_t n = begin; n < end; ++n) sum += static_cast<double>(s[n]) * s[n];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

// Pieces before the first and after the last crossing are dropped.
std::vector<HalfCycle> HalfCycles(std::span<const float> s, size_t begin, size_t end) {
  // Half a cycle lasts 3.7 samples at 1500 Hz and 2.4 at 2300 Hz.
  constexpr double kSplit = 11025 / (2 * 1900.0);
  const std::vector<double> at = ZeroCrossings(s, begin, end);
  std::vector<HalfCycle> halves;
  for (size_t i = 1; i < at.size(); ++i)
    halves.push_back({at[i - 1], at[i], at[i] - at[i - 1] > kSplit});
  return halves;
}

}  // namespace tolma::test
