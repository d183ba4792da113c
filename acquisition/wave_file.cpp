#include "acquisition/wave_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "acquisition/file_error.h"
#include "base/numeric.h"
#include "platform/replacing_file.h"
#include "resources/string_table.h"

namespace tolma::acquisition {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;

// A header shorter than 44 bytes reads as zeros past its end.
void ReadHeader(platform::File& file, WaveHeader& header) {
  // Clearing first matters because the header array is reused: a short file would otherwise keep
  // fields of the one read before.
  header.fill(0);
  file.Read(header.data(), header.size());
}

// The length comes from the file size, not from the header's own data field. It is capped to fit
// 32 bits: a file of 3,000,000,044 bytes counts as 2,147,483,647 data bytes, not 3,000,000,000.
int32_t DataBytes(int64_t fileSize) {
  return static_cast<int32_t>(
      std::min<int64_t>(fileSize - kWaveHeaderBytes, std::numeric_limits<int32_t>::max()));
}

// Opens the run's WAV file, or `path` in its place; a failure ends the run
// and names the file.
bool OpenRunFile(Program& program, platform::File::Mode mode, const char* format,
                 const std::string& path) {
  engine::RunStatus& status = program.run.status;
  const int code = program.run.fileHandle.Open(path, mode);
  if (code == 0) return true;
  status.runMode = 0;
  ShowFileFailure(program, format, status.waveFileName, code);
  return false;
}

}  // namespace

// A separate input path, when set, is the one opened; titles and messages go on using
// waveFileName.
const std::string& WaveInputPath(const RunState& run) {
  return run.waveInputPath.empty() ? run.status.waveFileName : run.waveInputPath;
}

void CheckWaveInput(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& status = run.status;
  platform::File file;
  if (const int code = file.Open(WaveInputPath(run), platform::File::Mode::Read); code != 0) {
    ShowFileFailure(program, "Wave Input", status.waveFileName, code);
    status.waveDataBytes = 0;
    run.waveInputReady = 0;
    program.view.probeMode = 0;
    program.updateMenuState();
    return;
  }
  const int64_t size = file.Size();
  ReadHeader(file, run.waveHeader);
  file.Close();

  status.waveDataBytes = DataBytes(size);
  status.bytesPerSample = HeaderBlockAlignment(run.waveHeader);
  if (!AcceptedWaveHeader(run.waveHeader)) {
    run.waveInputReady = 0;
    program.updateMenuState();
    program.window.ShowMessage(resources::LoadString(1), std::nullopt, MessageIcon::Stop,
                               MessageButtons::Ok);
    return;
  }
  run.waveSampleCount = status.waveDataBytes / status.bytesPerSample;
  run.waveInputReady = -1;
  program.updateMenuState();
  char title[81];
  std::snprintf(title, sizeof title, "New data from %s with %ld samples",
                status.waveFileName.c_str(), static_cast<long>(run.waveSampleCount));
  program.window.SetTitle(title);
}

int16_t OpenWaveInput(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& status = run.status;
  if (!OpenRunFile(program, platform::File::Mode::Read, "Wave Input: Open File",
                   WaveInputPath(run))) {
    return -1;
  }
  ReadHeader(run.fileHandle, run.waveHeader);
  status.waveDataBytes = DataBytes(run.fileHandle.Size());
  status.bytesPerSample = HeaderBlockAlignment(run.waveHeader);
  if (status.bytesPerSample != 1 && status.bytesPerSample != 2) {
    run.fileHandle.Close();
    status.runMode = 0;
    program.window.ShowMessage(resources::LoadString(1), std::nullopt, MessageIcon::Stop,
                               MessageButtons::Ok);
    return -1;
  }
  const double skip = static_cast<double>(status.bytesPerSample) * program.settings.fsCorrection *
                      config::kNominalSampleRate * program.parameters.fastForwardSeconds;
  // Whole samples only: an odd byte count would split every 16-bit sample.
  const int32_t samples = std::max<int32_t>(0, TruncInt32(skip) / status.bytesPerSample);
  run.fastForwardBytes = samples * status.bytesPerSample;
  run.fileHandle.Seek(static_cast<int64_t>(kWaveHeaderBytes) + run.fastForwardBytes);
  return 0;
}

int CreateRecording(RunState& run, const std::string& name, uint16_t bytesPerSample) {
  if (const int refusal = platform::WriteRefusal(name); refusal != 0) return refusal;
  // The recording takes its name only once its header is right.
  run.recordingName = name;
  run.recordingTemporary = platform::WritingNameFor(name);
  run.recordingError = 0;
  if (const int code = run.fileHandle.Open(run.recordingTemporary, platform::File::Mode::Create);
      code != 0) {
    run.recordingTemporary.clear();
    return code;
  }
  // A header of no data that already says the sample width: a recording cut
  // short by a killed program is mended from it.
  run.waveHeader = BuildWaveHeader(bytesPerSample, 0);
  if (run.fileHandle.Write(run.waveHeader.data(), run.waveHeader.size()) < 0) {
    run.recordingError = run.fileHandle.LastError();
  }
  return 0;
}

int CompleteRecording(RunState& run) {
  engine::RunStatus& status = run.status;
  int error = run.recordingError;
  if (run.fileHandle.IsOpen()) {
    run.fileHandle.Seek(0);
    run.waveHeader = BuildWaveHeader(status.bytesPerSample, status.runCount);
    run.fileHandle.Write(run.waveHeader.data(), run.waveHeader.size());
    // A write that failed half way may have left bytes the header does not count.
    if (run.recordingError != 0) {
      run.fileHandle.Resize(static_cast<int64_t>(kWaveHeaderBytes) + status.runCount);
    }
    run.fileHandle.Close();
    if (error == 0) error = run.fileHandle.LastError();
    if (!run.recordingTemporary.empty() && run.recordingTemporary != run.recordingName &&
        std::rename(run.recordingTemporary.c_str(), run.recordingName.c_str()) != 0) {
      const int renameError = errno;
      // Whatever it holds cannot take its name: it is not left half-named.
      std::remove(run.recordingTemporary.c_str());
      if (error == 0) error = renameError;
    }
  }
  run.recordingName.clear();
  run.recordingTemporary.clear();
  run.recordingError = 0;
  return error;
}

int16_t OpenWaveOutput(Program& program) {
  RunState& run = program.run;
  const std::string& name = run.status.waveFileName;
  const uint16_t bytesPerSample = program.parameters.audio16Bit != 0 ? 2 : 1;
  if (const int code = CreateRecording(run, name, bytesPerSample); code != 0) {
    run.status.runMode = 0;
    ShowFileFailure(program, "Wave Output: Open File", name, code);
    return -1;
  }
  return 0;
}

int FinishWaveOutput(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& status = run.status;
  const std::string name = run.recordingName;
  const int error = CompleteRecording(run);
  if (error != 0) ShowFileFailure(program, "Wave Output: Write File", name, error);
  // An automatic name is empty as a name and holds the picture's time stamp
  // MMDDHHMM from its fifth character on; a chosen name is shown whole.
  const std::string_view shown = status.waveFileName;
  if (shown.empty() || shown[0] != '\0') {
    program.window.SetTitle(shown);
    return error;
  }
  const std::string_view fromFifth = shown.size() > 4 ? shown.substr(4) : "";
  program.window.SetTitle(fromFifth.substr(0, fromFifth.find('\0')));
  return error;
}

void DiscardWaveOutput(Program& program) {
  RunState& run = program.run;
  run.fileHandle.Close();
  if (!run.recordingTemporary.empty() && run.recordingTemporary != run.recordingName) {
    std::remove(run.recordingTemporary.c_str());
  }
  run.recordingName.clear();
  run.recordingTemporary.clear();
  run.recordingError = 0;
}

}  // namespace tolma::acquisition
