#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "conversion/in_memory_wave.h"
#include "platform/file.h"

namespace tolma::cli {

// The WAV file given to standby --input, opened once: its header is read
// here, and the replay reads the samples from the same open file, so a
// FIFO, /dev/stdin or a pipe replays as a file does.
struct StandByInput {
  // With --auto, the recording converted to what the station replays.
  conversion::InMemoryWave converted;
  platform::File file;
  uint16_t bytesPerSample = 0;
  // One line when the data ends before the header says; the replay takes
  // what there is.
  std::string warning;
};

// Opens the WAV --input and reads its header before the station arms: the
// sample width comes from it. An error line (naming the file) when it cannot
// be replayed: missing, a folder, not a WAV file, not 11025 Hz mono 8 or 16
// bit PCM.
std::optional<std::string> OpenStandByInput(const std::string& path, StandByInput& input);

// Converts a recording of any rate and format (its first channel) to what
// standby replays, as decode --resample does; an error line naming it, or
// nothing. A warning of clipping goes to stderr.
std::optional<std::string> ConvertStandByInput(const std::string& path,
                                               conversion::InMemoryWave& converted);

}  // namespace tolma::cli
