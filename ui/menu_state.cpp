/*
 * Sets the menu from the current state instead of adjusting what was there before. UpdateMenuState
 * first lays down the two editing tools, then one of three helpers handles a file run, another run
 * or the idle state. The items that do not depend on that choice follow, and the bar is redrawn
 * last.
 */
#include "ui/menu_state.h"

#include <initializer_list>

namespace tolma::ui {
namespace {

// The values are positions in the menu bar, so their order has to match the bar.
enum Popup { kFile = 0, kRecording, kEdit, kBitmap, kZoom, kCalibrate, kInfo };
// A path through the menu: first the popup in the bar, then the position inside it.
const std::vector<int> kStartAtSubcarrier{kRecording, 5};
const std::vector<int> kStartAtStartTone{kRecording, 6};

void Items(platform::Window& w, std::initializer_list<int> ids, bool enabled) {
  for (int id : ids) w.SetMenuItemEnabled(id, enabled);
}

void Popups(platform::Window& w, std::initializer_list<int> positions, bool enabled) {
  for (int p : positions) w.SetPopupEnabled({p}, enabled);
}

void FileRun(platform::Window& w) {
  Popups(w, {kFile}, true);
  Popups(w, {kRecording, kEdit, kBitmap, kZoom, kCalibrate, kInfo}, false);
  Items(w, {5, 10, 20, 99}, false);
  // Ids 29 and 30 both stop a run; a file run offers 30 and the other runs offer 29.
  Items(w, {30}, true);
}

void OtherRun(platform::Window& w) {
  Popups(w, {kFile, kEdit, kBitmap, kZoom, kCalibrate, kInfo}, false);
  Popups(w, {kRecording}, true);
  Items(w, {9, 21, 22, 23, 24}, false);
  Items(w, {29}, true);
  w.SetPopupEnabled(kStartAtSubcarrier, false);
  w.SetPopupEnabled(kStartAtStartTone, false);
}

void Idle(acquisition::Program& program) {
  platform::Window& w = program.window;
  const bool picture = program.picture.pictureValid != 0;
  Popups(w, {kFile, kRecording, kEdit, kBitmap, kZoom, kCalibrate, kInfo}, true);
  Items(w, {5, 10, 99, 9, 21, 22, 23, 24, 7, 91, 92, 94}, true);
  Items(w, {20}, program.run.waveInputReady != 0);
  Items(w, {30, 29, 25, 15}, false);
  w.SetPopupEnabled(kStartAtSubcarrier, program.parameters.fmMode == 0);
  w.SetPopupEnabled(kStartAtStartTone, true);
  Items(w, {6, 11, 12, 13, 14, 16, 17, 18}, picture);
  if (picture) {
    w.SetMenuItemEnabled(55, true);
    w.SetMenuItemChecked(55, program.view.probeMode != 0);
  } else {
    w.SetMenuItemChecked(55, false);
    w.SetMenuItemEnabled(55, false);
    // Without a picture the probe is ended. With one it stays on through an update and keeps items
    // 80 and 81 gray.
    program.view.probeMode = 0;
  }
  Items(w, {80, 81}, picture && program.view.probeMode == 0);
  Items(w, {40, 50}, program.picture.calibValid != 0);
  w.SetCursor(platform::Cursor::Arrow);
  program.view.cursorState = 0;
}

}  // namespace

void UpdateMenuState(acquisition::Program& program, ToolState& tools) {
  platform::Window& w = program.window;
  // Just the tools and their ticks are reset here; whether their items are enabled is left to the
  // helpers below.
  tools.correctXMode = 0;
  w.SetMenuItemChecked(80, false);
  tools.substituteStep = 0;
  w.SetMenuItemChecked(81, false);

  const uint16_t mode = program.run.status.runMode;
  // The mode is a set of bits, so the file bit is tested before the general test for a run, which
  // it would pass as well.
  if ((mode & engine::RunFile) != 0) {
    FileRun(w);
  } else if (mode != 0) {
    OtherRun(w);
  } else {
    Idle(program);
  }
  // Stand-by enables ->Active once it is waiting.
  Items(w, {65, 66}, false);
  w.SetMenuItemChecked(82, program.enhancedDecoding);
  w.DrawMenuBar();
}

}  // namespace tolma::ui
