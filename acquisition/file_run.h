#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// Start Processing: decodes the selected WAV file block by block into the
// picture, letting one waiting event through after each block.
void DecodeWaveFile(Program& program);

}  // namespace tolma::acquisition
