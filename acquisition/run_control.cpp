/*
 * Steers a run through the run-mode word it shares with the decoding loops. Stop clears one flag
 * and leaves the run to finish its picture, while Abort ends everything at once and empties the
 * picture.
 */
#include "acquisition/run_control.h"

#include "acquisition/capture.h"
#include "acquisition/station/station_cycle.h"
#include "acquisition/wave_file.h"

namespace tolma::acquisition {

using engine::RunActive;

void ManualSync(Program& program) {
  if (program.run.status.Has(engine::RunFile | engine::RunLiveDecode | engine::RunStandBy)) {
    program.decoder.ManualSync();
  }
}

// The run notices before its next block (or buffer) and ends itself.
void Stop(Program& program) {
  program.run.status.Clear(RunActive);
}

void AbortCapture(Program& program) {
  program.run.status.runMode = 0;
  CloseCaptureNow(program);
  program.updateMenuState();
  program.view.cursorState = 0;
  program.window.SetCursor(platform::Cursor::Arrow);
  program.window.SetTitle("STOP");
}

void Abort(Program& program) {
  RunState& run = program.run;
  // A recording keeps what was written so far as a valid file.
  const bool recording =
      run.status.Has(engine::RunRecordWave) ||
      (run.status.Has(engine::RunAutoPicture) && run.autoSaveWave != 0 && run.fileHandle.IsOpen());
  if (run.status.Has(engine::RunStandBy)) EndStation(program);
  // Cleared only now, because the recording test above reads this flag and the run mode.
  run.autoSaveWave = 0;
  run.autoSaveBitmap = 0;
  run.status.runMode = 0;
  program.picture.firstRow = 0;
  // With firstRow 0, a lastRow of -1 makes the row count, last - first + 1, come to 0.
  program.picture.lastRow = -1;
  program.decoder.progress().pictureLineCount = 0;
  program.decoding->Discard();
  if (recording) FinishWaveOutput(program);
  AbortCapture(program);
  // Goes to the engine decoder directly, after Discard, so that no waiting rows are placed by the
  // chosen decoder's own FinishPicture.
  program.decoder.FinishPicture();
  run.status.waveDataBytes = 0;
  run.waveInputReady = 0;
  program.view.probeMode = 0;
  program.picture.pictureValid = 0;
  program.updateMenuState();
  program.window.Invalidate(nullptr);
}

}  // namespace tolma::acquisition
