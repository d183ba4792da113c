#pragma once

#include <cstdint>
#include <vector>

namespace tolma::bench {

inline constexpr double kRate = 11025;

using RawBlock = std::vector<uint8_t>;

// Raw 16-bit blocks of a recording, as a file run reads them.
std::vector<RawBlock> RawBlocks(const std::vector<float>& samples);

// Statistics of the repetitions (--benchmark_repetitions=N): on a shared
// machine the best one shows the code, the others add other people's load.
// The best is the min row's time and the max row's xRealTime.
double Least(const std::vector<double>& values);
double Most(const std::vector<double>& values);

// A clean APT recording of 240 lines and a weather fax of 200, made once.
const std::vector<RawBlock>& AptBlocks();
const std::vector<RawBlock>& WefaxBlocks();

}  // namespace tolma::bench
