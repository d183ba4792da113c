#pragma once

#include <cstdint>
#include <vector>

namespace tolma::engine {

// Where in the line buffer the sum of each pixel of a row starts. It depends
// only on the width, the pixel step and the channel offset, so it is worked
// out again only when one of them changes: every line with lock mode 2, once
// a run otherwise.
class ColumnMap {
 public:
  // The start of pixel x is TruncInt32(x step + offset), kept inside the
  // line buffer's written part.
  const int32_t* For(int width, float step, float offset);

 private:
  std::vector<int32_t> starts_;
  int width_ = -1;
  uint32_t stepBits_ = 0;
  uint32_t offsetBits_ = 0;
};

}  // namespace tolma::engine
