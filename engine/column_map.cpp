/*
 * Keeps a single table of start indices, which a call with different arguments rewrites in place,
 * so earlier pointers must not outlive it.
 */
#include "engine/column_map.h"

#include <bit>

#include "base/numeric.h"
#include "engine/decoder_state.h"

namespace tolma::engine {

const int32_t* ColumnMap::For(int width, float step, float offset) {
  // Compared as bits, so that a NaN step matches itself.
  const auto stepBits = std::bit_cast<uint32_t>(step);
  const auto offsetBits = std::bit_cast<uint32_t>(offset);
  // The initial width_ of -1 makes the first call with a real width build the table.
  if (width != width_ || stepBits != stepBits_ || offsetBits != offsetBits_) {
    starts_.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
      // With step 2.5 and offset -3, pixel 0 gives -3, raised to 0 below, and pixel 4 gives 7.
      int32_t k = TruncInt32(x * static_cast<double>(step) + offset);
      if (k > kLineBufferLimit) k = kLineBufferLimit;
      if (k < 0) k = 0;
      starts_[static_cast<size_t>(x)] = k;
    }
    width_ = width;
    stepBits_ = stepBits;
    offsetBits_ = offsetBits;
  }
  return starts_.data();
}

}  // namespace tolma::engine
