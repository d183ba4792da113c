#pragma once

#include <cstdint>
#include <string>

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

// Creates the file of a recording for `name` under its temporary name, with a
// 44-byte header of no data. 0, or the errno of the refusal; a failed write of
// the header is kept in recordingError. Shows nothing: the caller tells.
int CreateRecording(RunState& run, const std::string& name, uint16_t bytesPerSample);

// Writes the final header for runCount data bytes, closes the file and gives
// it its name. 0, or the errno of the first failure of the recording. Shows
// nothing.
int CompleteRecording(RunState& run);

// Creates run.status.waveFileName for a recording, with a 44-byte placeholder;
// a refusal ends the run and is shown.
int16_t OpenWaveOutput(Program& program);

// CompleteRecording, with the failure shown and the name in the title.
// Returns 0, or the errno of the failure it showed.
int FinishWaveOutput(Program& program);

// Closes a recording that is not wanted and removes it: it never takes its name.
void DiscardWaveOutput(Program& program);

}  // namespace tolma::acquisition
