/*
 * Builds the half-period table once, on the first call, and hands every caller the same array, so
 * later calls compute no sines.
 */
#include "engine/sine_table.h"

#include <cmath>

#include "base/numeric.h"

namespace tolma::engine {
namespace {

std::array<float, 512> MakeSineTable() {
  std::array<float, 512> t{};
  for (int i = 0; i < 512; ++i)
    t[static_cast<size_t>(i)] = F(std::sin(i * kPiSingle * 0.001953125));
  return t;
}

}  // namespace

const std::array<float, 512>& SineTable() {
  static const std::array<float, 512> table = MakeSineTable();
  return table;
}

}  // namespace tolma::engine
