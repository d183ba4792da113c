/*
 * Brings the menu bar in line with the program's state. UpdateMenuState first drops the click
 * tools, then lets one of FileRun, OtherRun or Idle set the popups and items, and redraws the bar
 * at the end. What a run grayed stays gray until it is set again, so Idle has to set each of those
 * items anew. Idle also writes program state: without a picture it clears the map and probe flags.
 */
#include "ui/menu_state.h"

#include <initializer_list>

#include "resources/command_id.h"

namespace tolma::ui {
namespace {

using enum resources::CommandId;

// The values are used as positions, counted from 0, in the paths given to SetPopupEnabled, so
// their order has to match the order of the popups in the menu bar.
enum Popup {
  kFileMenu = 0,
  kRecordingMenu,
  kEditMenu,
  kBitmapMenu,
  kZoomMenu,
  kCalibrateMenu,
  kInfoMenu
};
// A longer path goes one level down: {1, 5} is position 5 inside the popup at position 1.
const std::vector<int> kStartAtSubcarrierPopup{kRecordingMenu, 5};
const std::vector<int> kStartAtStartTonePopup{kRecordingMenu, 6};

void Items(platform::Window& w, std::initializer_list<int> ids, bool enabled) {
  for (int id : ids) w.SetMenuItemEnabled(id, enabled);
}

void Popups(platform::Window& w, std::initializer_list<int> positions, bool enabled) {
  for (int p : positions) w.SetPopupEnabled({p}, enabled);
}

// Zooming and moving change only the view: the arriving picture can be
// looked at whole during every run.
void ViewDuringRun(platform::Window& w) {
  Popups(w, {kZoomMenu}, true);
  Items(w, {kZoom1, kZoom2, kZoom4, kZoomHalf, kZoomYHalf, kZoomX2, kFitWidth}, true);
  Items(w, {kMove}, false);
}

void FileRun(platform::Window& w) {
  Popups(w, {kFileMenu}, true);
  Popups(w, {kRecordingMenu, kEditMenu, kBitmapMenu, kCalibrateMenu, kInfoMenu}, false);
  ViewDuringRun(w);
  Items(w, {kWaveInputFile, kParameters, kStationSchedule, kStartProcessing, kExit}, false);
  Items(w, {kStopProcessing}, true);
}

void OtherRun(platform::Window& w) {
  Popups(w, {kFileMenu, kEditMenu, kBitmapMenu, kCalibrateMenu, kInfoMenu}, false);
  Popups(w, {kRecordingMenu}, true);
  ViewDuringRun(w);
  Items(w, {kRecordingParameters, kPictureAndWaveFile, kPicture, kTest, kFmTuning}, false);
  Items(w, {kStop}, true);
  w.SetPopupEnabled(kStartAtSubcarrierPopup, false);
  w.SetPopupEnabled(kStartAtStartTonePopup, false);
}

void Idle(acquisition::Program& program) {
  platform::Window& w = program.window;
  const bool picture = program.picture.pictureValid != 0;
  Popups(w,
         {kFileMenu, kRecordingMenu, kEditMenu, kBitmapMenu, kZoomMenu, kCalibrateMenu, kInfoMenu},
         true);
  Items(w,
        {kWaveInputFile, kParameters, kStationSchedule, kExit, kRecordingParameters,
         kPictureAndWaveFile, kPicture, kTest, kFmTuning, kLoad, kLoadOrbit, kChartArea, kHelp,
         kInfo, kCopyright},
        true);
  Items(w, {kStartProcessing}, program.run.waveInputReady != 0);
  Items(w, {kStopProcessing, kStop, kRecordingManualSync, kManualSync}, false);
  w.SetPopupEnabled(kStartAtSubcarrierPopup, program.parameters.fmMode == 0);
  w.SetPopupEnabled(kStartAtStartTonePopup, true);
  Items(w, {kSaveAs, kZoom1, kZoom2, kZoom4, kZoomHalf, kZoomYHalf, kMove, kZoomX2, kFitWidth},
        picture);
  // Cleared before the check mark below is set from it, so that without a picture the map is
  // neither shown nor checked.
  if (!picture) program.map.shown = false;
  w.SetMenuItemEnabled(kMapOverlay, picture && (program.map.orbit || program.map.chartArea));
  w.SetMenuItemChecked(kMapOverlay, program.map.shown);
  if (picture) {
    w.SetMenuItemEnabled(kProbeCursor, true);
    w.SetMenuItemChecked(kProbeCursor, program.view.probeMode != 0);
  } else {
    w.SetMenuItemChecked(kProbeCursor, false);
    w.SetMenuItemEnabled(kProbeCursor, false);
    program.view.probeMode = 0;
  }
  // Of the three tools only the probe can still be armed here, since UpdateMenuState has just
  // dropped the other two; while it is on, both stay grayed.
  Items(w, {kCorrectX, kSubstituteLine}, picture && program.view.probeMode == 0);
  // Without calibration values they say how to have them.
  Items(w, {kValues, kHistogram}, picture || program.picture.calibValid != 0);
  w.SetCursor(platform::Cursor::Arrow);
  program.view.cursorState = 0;
}

}  // namespace

void UpdateMenuState(acquisition::Program& program, ToolState& tools) {
  platform::Window& w = program.window;
  tools.correctXMode = 0;
  w.SetMenuItemChecked(kCorrectX, false);
  // Going back to step 0 ends a Substitute Line that waits for its second click; both rows have to
  // be picked again.
  tools.substituteStep = 0;
  w.SetMenuItemChecked(kSubstituteLine, false);

  // The file bit is tested first: a run mode that has it together with other bits still counts as
  // a file run.
  const uint16_t mode = program.run.status.runMode;
  if ((mode & engine::RunFile) != 0) {
    FileRun(w);
  } else if (mode != 0) {
    OtherRun(w);
  } else {
    Idle(program);
  }
  // Stand-by enables ->Active once it is waiting.
  Items(w, {kActive, kStandBy}, false);
  w.SetMenuItemChecked(kEnhancedDecoding, program.enhancedDecoding);
  w.SetMenuItemChecked(kAutomaticFaxMode, program.automaticFax);
  w.DrawMenuBar();
}

}  // namespace tolma::ui
