#include "acquisition/run_control.h"

namespace tolma::acquisition {

using engine::RunActive;

void ManualSync(Program& program) {
  if (program.run.status.Has(engine::RunFile | engine::RunLiveDecode | engine::RunStandBy)) {
    program.decoder.ManualSync();
  }
}

// The run notices before its next block (or buffer) and ends itself.
void Stop(Program& program) {
  program.run.status.runMode = static_cast<uint16_t>(program.run.status.runMode & ~RunActive);
}

void AbortCapture(Program& program) {
  program.window.SetTitle("STOP");
}

void Abort(Program& program) {
  RunState& run = program.run;
  run.autoSaveWave = 0;
  run.autoSaveBitmap = 0;
  run.status.runMode = 0;
  program.picture.firstRow = 0;
  program.picture.lastRow = -1;
  program.decoder.progress().pictureLineCount = 0;
  AbortCapture(program);
  program.decoder.FinishPicture();
  run.status.waveDataBytes = 0;
  run.waveInputReady = 0;
  program.view.probeMode = 0;
  program.picture.pictureValid = 0;
  program.updateMenuState();
  program.window.Invalidate(nullptr);
}

}  // namespace tolma::acquisition
