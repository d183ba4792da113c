#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tolma {

// pi as the single-precision value the decoder's tables and designs are built with.
inline constexpr double kPiSingle = static_cast<double>(3.14159274f);

// Every float-to-integer conversion truncates toward zero. Out-of-range values,
// infinities and NaN would be undefined behaviour in C++, so they saturate
// (NaN gives 0): absurd parameters must give a defined picture, never a crash.
template <class Int>
constexpr Int TruncTo(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (v <= lo) return std::numeric_limits<Int>::min();
  if (v >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

inline int16_t TruncInt16(double v) {
  return TruncTo<int16_t>(v);
}
inline int32_t TruncInt32(double v) {
  return TruncTo<int32_t>(v);
}

// Stores a double result in single precision, as every state variable is held.
inline float F(double v) {
  return static_cast<float>(v);
}

// A number read from text, held as a float: beyond the float range it becomes
// an infinity (a plain conversion of such a double is undefined behaviour).
inline float FloatFromDouble(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

}  // namespace tolma
