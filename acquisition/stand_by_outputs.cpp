#include "acquisition/stand_by_outputs.h"

#include <cstdio>

#include "acquisition/automatic_names.h"
#include "acquisition/wave_file.h"

namespace tolma::acquisition {

int16_t OpenStandByOutputs(Program& program) {
  RunState& run = program.run;
  if (!run.status.Has(engine::RunStandBy) || (run.autoSaveWave == 0 && run.autoSaveBitmap == 0)) {
    return 0;
  }
  AdvanceNameStamp(run.nameStamp, program.now());
  std::string& waveName = run.status.waveFileName;
  waveName = AutomaticName("wav", run.nameStamp);
  if (run.autoSaveWave != 0 && OpenWaveOutput(program) != 0) return -1;
  // The name as a whole becomes empty while "MMDDHHMM" stays readable from
  // its fifth character on: the title shows it when the WAV file is finished.
  waveName[0] = '\0';
  if (waveName.size() > 12) waveName[12] = '\0';
  if (run.autoSaveBitmap != 0) program.picture.bitmapFileName = AutomaticName("bmp", run.nameStamp);
  return 0;
}

}  // namespace tolma::acquisition
