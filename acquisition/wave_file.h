#pragma once

#include <cstdint>

#include "acquisition/program.h"

namespace tolma::acquisition {

// Accepts run.status.waveFileName as the input when it is 11025 Hz with 1 or 2
// bytes per sample; sets waveInputReady and the title, or shows why not.
void CheckWaveInput(Program& program);

// The file a file run reads: waveInputPath, or waveFileName without one.
const std::string& WaveInputPath(const RunState& run);

// Opens the input of a file run behind its header and the fast-forward skip.
// Returns 0, or -1.
int16_t OpenWaveInput(Program& program);

// Creates run.status.waveFileName for a recording, with a 44-byte placeholder.
int16_t OpenWaveOutput(Program& program);

// Writes the final header for runCount data bytes and closes the file.
// Returns 0, or the errno of the failure it showed.
int FinishWaveOutput(Program& program);

// Closes a recording that is not wanted and removes it: it never takes its name.
void DiscardWaveOutput(Program& program);

}  // namespace tolma::acquisition
