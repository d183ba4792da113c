#pragma once

#include <cstdint>

namespace tolma {

// The bytes of one bitmap row: its pixels' whole bytes, rounded up to a
// multiple of 4 as bitmap rows are.
constexpr int64_t RowStride(int64_t bitsPerPixel, int64_t width) {
  return ((bitsPerPixel * width + 7) / 8 + 3) & ~int64_t{3};
}

}  // namespace tolma
