#include "acquisition/wave_file.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "base/numeric.h"
#include "resources/string_table.h"

namespace tolma::acquisition {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;

std::string Format(const char* format, const std::string& name, int code) {
  char text[256];
  std::snprintf(text, sizeof text, format, name.c_str(), static_cast<unsigned>(code));
  return text;
}

// A header shorter than 44 bytes reads as zeros past its end.
void ReadHeader(platform::File& file, WaveHeader& header) {
  header.fill(0);
  file.Read(header.data(), header.size());
}

int32_t DataBytes(int64_t fileSize) {
  return static_cast<int32_t>(
      std::min<int64_t>(fileSize - kWaveHeaderBytes, std::numeric_limits<int32_t>::max()));
}

// Opens the run's WAV file; a failure ends the run and names the file.
bool OpenRunFile(Program& program, platform::File::Mode mode, const char* format) {
  engine::RunStatus& status = program.run.status;
  const int code = program.run.fileHandle.Open(status.waveFileName, mode);
  if (code == 0) return true;
  status.runMode = 0;
  program.window.ShowMessage(Format(format, status.waveFileName, code), std::nullopt,
                             MessageIcon::Exclamation, MessageButtons::Ok);
  return false;
}

}  // namespace

void CheckWaveInput(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& status = run.status;
  platform::File file;
  if (const int code = file.Open(status.waveFileName, platform::File::Mode::Read); code != 0) {
    program.window.ShowMessage(Format("Wave Input %s: DOS Code %u", status.waveFileName, code),
                               std::nullopt, MessageIcon::Exclamation, MessageButtons::Ok);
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
  const bool accepted = HeaderSampleRateLow16(run.waveHeader) == 11025 &&
                        (status.bytesPerSample == 1 || status.bytesPerSample == 2);
  if (!accepted) {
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
  if (!OpenRunFile(program, platform::File::Mode::Read, "Wave Input: Open File %s: DOS Code %u")) {
    return -1;
  }
  ReadHeader(run.fileHandle, run.waveHeader);
  status.waveDataBytes = DataBytes(run.fileHandle.Size());
  status.bytesPerSample = HeaderBlockAlignment(run.waveHeader);
  if (status.bytesPerSample != 1 && status.bytesPerSample != 2) {
    run.fileHandle.Close();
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

int16_t OpenWaveOutput(Program& program) {
  RunState& run = program.run;
  if (!OpenRunFile(program, platform::File::Mode::Create,
                   "Wave Output: Open File %s: DOS Code %u")) {
    return -1;
  }
  run.waveHeader.fill(0);
  run.fileHandle.Write(run.waveHeader.data(), run.waveHeader.size());
  return 0;
}

int16_t FinishWaveOutput(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& status = run.status;
  run.fileHandle.Seek(0);
  run.waveHeader = BuildWaveHeader(status.bytesPerSample, status.runCount);
  run.fileHandle.Write(run.waveHeader.data(), run.waveHeader.size());
  run.fileHandle.Close();
  // For an automatic name this shows the picture's time stamp MMDDHHMM.
  const std::string& name = status.waveFileName;
  const std::string_view fromFifth = name.size() > 4 ? std::string_view(name).substr(4) : "";
  program.window.SetTitle(fromFifth.substr(0, fromFifth.find('\0')));
  return 0;
}

}  // namespace tolma::acquisition
