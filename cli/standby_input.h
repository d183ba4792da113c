#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "conversion/in_memory_wave.h"

namespace tolma::cli {

// What a WAV file given to standby --input holds, from its header.
struct StandByInput {
  uint16_t bytesPerSample = 0;
  // One line when the data ends before the header says; the replay takes
  // what there is.
  std::string warning;
};

// Reads the header of a WAV --input before the station arms: the sample
// width comes from it. An error line (naming the file) when it cannot be
// replayed: a folder, not a WAV file, not 11025 Hz mono 8 or 16 bit PCM.
std::optional<std::string> CheckStandByInput(const std::string& path, StandByInput& input);

// Converts a recording of any rate and format (its first channel) to what
// standby replays, as decode --resample does; an error line naming it, or
// nothing. A warning of clipping goes to stderr.
std::optional<std::string> ConvertStandByInput(const std::string& path,
                                               conversion::InMemoryWave& converted);

}  // namespace tolma::cli
