#pragma once

#include <array>

namespace tolma::engine {

// sin(k pi / 512) for k = 0..511: half a period, from which the synchronous
// demodulator takes its sine and cosine without calling a sine function.
const std::array<float, 512>& SineTable();

}  // namespace tolma::engine
