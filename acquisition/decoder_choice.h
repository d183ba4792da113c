#pragma once

#include <cstdint>
#include <functional>

#include "acquisition/program.h"

namespace tolma::acquisition {

// A fax line's pixels at each index of cooperation: the IOC times pi.
inline constexpr int16_t kIoc576Pixels = 1810;
inline constexpr int16_t kIoc288Pixels = 905;

// Sets up a decoding run on the decoder the user chose (enhancedDecoding,
// automaticFax, which also sets the parameters for fax);
// the run's blocks and its end then go to program.decoding, whatever the
// choice becomes meanwhile. 0, or -1 when the run cannot start.
int16_t SetUpDecoding(Program& program, engine::RunStatus& run,
                      const std::function<int16_t()>& openOutputFiles = {});

}  // namespace tolma::acquisition
