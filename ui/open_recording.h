#pragma once

#include <string>

#include "acquisition/program.h"
#include "conversion/in_memory_wave.h"

namespace tolma::ui {

// Selects a recording for Start Processing, whatever its rate and format: a
// WAV file the program takes is read as it is; anything else libsndfile
// reads is converted into `converted` as tolma-cli decode --resample does.
// Returns the status bar's words on what was opened, or why not.
std::string OpenRecording(acquisition::Program& program, conversion::InMemoryWave& converted,
                          const std::string& path);

}  // namespace tolma::ui
