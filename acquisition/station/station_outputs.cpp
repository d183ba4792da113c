#include "acquisition/station/station_outputs.h"

#include <filesystem>

#include "acquisition/station/automatic_names.h"
#include "acquisition/station/chart_outputs.h"
#include "acquisition/wave_file.h"

namespace tolma::acquisition {
namespace {

// A file left by an earlier run of the program in the same minute is never
// replaced: the name counts on past it.
bool NameTaken(const NameStamp& stamp) {
  std::error_code ignored;
  return std::filesystem::exists(AutomaticName("wav", stamp), ignored) ||
         std::filesystem::exists(AutomaticName("bmp", stamp), ignored);
}

}  // namespace

void OpenStandByOutputs(Program& program) {
  RunState& run = program.run;
  if (!run.status.Has(engine::RunStandBy)) return;
  if (program.chartStation != nullptr) {
    OpenChartOutputs(program);
    return;
  }
  if (run.autoSaveWave == 0 && run.autoSaveBitmap == 0) return;
  AdvanceNameStamp(run.nameStamp, program.now());
  while (NameTaken(run.nameStamp)) ++run.nameStamp.sequence;
  std::string& waveName = run.status.waveFileName;
  waveName = AutomaticName("wav", run.nameStamp);
  // A recording that cannot be made leaves the picture to be decoded and
  // saved all the same; its end tells why the recording is missing.
  if (run.autoSaveWave != 0) {
    const uint16_t bytesPerSample = run.status.bytesPerSample;
    if (const int error = CreateRecording(run, waveName, bytesPerSample); error != 0) {
      run.recordingName = waveName;
      run.recordingError = error;
    }
  }
  // The name as a whole becomes empty while the stamp stays readable from
  // its fifth character on: the title shows it when the WAV file is finished.
  waveName[0] = '\0';
  waveName[waveName.rfind('.')] = '\0';
  if (run.autoSaveBitmap != 0) program.picture.bitmapFileName = AutomaticName("bmp", run.nameStamp);
}

}  // namespace tolma::acquisition
