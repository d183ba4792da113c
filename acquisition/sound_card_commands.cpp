/*
 * Starts the runs that take their samples from the sound card, and switches a stand-by run by
 * hand. A start puts runMode to RunActive, makes ready what the run needs, opens the capture last
 * and only then hands the full mode bits to Started. The order matters because audio drives the
 * run once the capture is open, so file and decoder must be ready by then. When a step fails
 * runMode goes back to 0, and the picture commands undo the steps already taken.
 */
#include "acquisition/sound_card_commands.h"

#include "acquisition/capture.h"
#include "acquisition/decoder_choice.h"
#include "acquisition/station/leftover_files.h"
#include "acquisition/station/station_checks.h"
#include "acquisition/wave_file.h"
#include "engine/stand_by.h"
#include "resources/command_id.h"

namespace tolma::acquisition {
namespace {

using engine::RunActive;
using platform::MessageButtons;
using platform::MessageIcon;

// The run does not start; what failed (the sound card, the file) has
// already said why.
void Failed(Program& program) {
  program.run.status.runMode = 0;
  program.updateMenuState();
}

// For a failure that has not been reported yet: runMode and the menu are already back to idle when
// the message appears.
void Fail(Program& program, const std::string& text) {
  Failed(program);
  program.window.ShowMessage(text, std::nullopt, MessageIcon::Stop, MessageButtons::Ok);
}

// Called only after OpenCapture has returned 0. The mode replaces the plain RunActive that stood
// in runMode during the opening.
void Started(Program& program, uint16_t mode) {
  program.run.status.runMode = mode;
  program.updateMenuState();
  program.view.cursorState = 1;
  program.window.SetCursor(platform::Cursor::Wait);
}

// What Picture and Picture & Wave File start from.
void ResetForLiveRun(Program& program) {
  RunState& run = program.run;
  run.waveInputReady = 0;
  run.status.runCount = 0;
  // Stand-by detection counts in this same status, so its last values must not carry over.
  run.status.standBy.detectLevel1 = run.status.standBy.detectLevel2 = 0;
  run.status.standBy.detectCount1 = run.status.standBy.detectCount2 = 0;
  run.status.standBy.secondStartTone = 0;
}

void StartStandBy(Program& program, bool startTone, StandBySaves saves) {
  RunState& run = program.run;
  if (saves.bitmap) run.autoSaveBitmap = -1;
  if (saves.wave) run.autoSaveWave = -1;
  // In FM the wait for the subcarrier does not start; only the start tone variant goes on.
  if (!startTone && program.parameters.fmMode != 0) return;
  // Before any audio: a station that could not keep what it receives is not armed.
  if (auto why = CheckStationFiles(program.station, saves.bitmap, saves.wave)) {
    run.autoSaveBitmap = run.autoSaveWave = 0;
    return Fail(program, "Stand-by cannot write " + *why);
  }
  FinishLeftovers(program);
  run.status.waveFileName.clear();
  run.waveInputReady = 0;
  run.status.runCount = 0;
  // A new record drops the marks that ForceActive and ForceStandBy may have left in the last one.
  run.record = StationRecord{};
  run.lastPictureWords.clear();
  run.outputFailed = false;
  program.decoder.ArmStandBy(startTone, run.status);
  run.status.runMode = RunActive;
  if (OpenCapture(program) != 0) return Failed(program);
  Started(program, startTone ? engine::kWaitingForStartTone : engine::kWaitingForSubcarrier);
  run.status.standBy.standByTitleHold = 0;
  program.window.SetMenuItemEnabled(resources::kActive, true);
  program.window.SetMenuItemEnabled(resources::kStandBy, false);
}

}  // namespace

void PictureAndWaveFile(Program& program) {
  RunState& run = program.run;
  ResetForLiveRun(program);
  platform::FileDialogRequest r;
  r.kind = platform::FileDialogRequest::Kind::Save;
  r.title = "Open Wave Output";
  r.filters = {{"*.wav", "*.wav"}, {"all", "*.*"}};
  r.initialFolder = "wav";
  r.defaultExtension = "wav";
  r.proposedName = "temp.wav";
  r.overwritePrompt = true;
  r.pathMustExist = true;
  const std::optional<std::string> name = program.window.ChooseFile(r);
  // Cancelling still stores "temp.wav" as the name, but returns before runMode changes, so no run
  // begins.
  run.status.waveFileName = name.value_or("temp.wav");
  if (!name) return;
  run.status.runMode = RunActive;
  if (OpenWaveOutput(program) != 0) return Failed(program);
  if (SetUpDecoding(program, run.status) != 0) {
    run.fileHandle.Close();
    return Fail(program, "Picture & Wave File: the decoding could not be set up");
  }
  if (OpenCapture(program) != 0) {
    run.fileHandle.Close();
    // The decoding is already set up here, so it has to be ended as well as the file closed.
    program.decoding->FinishPicture(run.status);
    return Failed(program);
  }
  Started(program, RunActive | engine::RunLiveDecode | engine::RunRecordWave);
}

void LivePicture(Program& program) {
  ResetForLiveRun(program);
  // This run records nothing, so it must not keep the name of an earlier WAV file.
  program.run.status.waveFileName.clear();
  program.run.status.runMode = RunActive;
  if (SetUpDecoding(program, program.run.status) != 0)
    return Fail(program, "Picture: the decoding could not be set up");
  if (OpenCapture(program) != 0) {
    program.decoding->FinishPicture(program.run.status);
    return Failed(program);
  }
  Started(program, RunActive | engine::RunLiveDecode);
}

// Sets up no decoding and opens no file, so a failed capture leaves nothing to undo but runMode.
void LevelTest(Program& program) {
  program.run.status.runMode = RunActive;
  if (OpenCapture(program) != 0) return Failed(program);
  Started(program, RunActive | engine::RunLevelTest);
}

void FmTuning(Program& program) {
  program.run.status.runMode = RunActive;
  if (OpenCapture(program) != 0) return Failed(program);
  Started(program, RunActive | engine::RunFmTuning);
}

void StartAtSubcarrier(Program& program, StandBySaves saves) {
  StartStandBy(program, false, saves);
}

void StartAtStartTone(Program& program, StandBySaves saves) {
  StartStandBy(program, true, saves);
}

void ForceActive(Program& program) {
  program.run.record.activeByHand = true;
  engine::ForceActive(program.run.status.standBy);
}

void ForceStandBy(Program& program) {
  // The end reason belongs to an automatic picture; without one the record stays as it is.
  if (program.run.status.Has(engine::RunAutoPicture)) {
    program.run.record.end = PictureEnd::StandByByHand;
  }
  engine::ForceStandBy(program.run.status.standBy);
}

}  // namespace tolma::acquisition
