#pragma once

#include <cstdint>
#include <functional>

#include "acquisition/program.h"

namespace tolma::acquisition {

// Sets up a decoding run on the decoder the user chose (enhancedDecoding);
// the run's blocks and its end then go to program.decoding, whatever the
// choice becomes meanwhile. 0, or -1 when the run cannot start.
int16_t SetUpDecoding(Program& program, engine::RunStatus& run,
                      const std::function<int16_t()>& openOutputFiles = {});

}  // namespace tolma::acquisition
