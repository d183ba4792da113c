/*
 * Builds the main window's menu as a tree of MenuItem values and shares one read-only copy of it.
 * Small helpers make the commands, separators and popups, Build nests them into the top-level
 * popups, and MainMenu runs Build on its first call and returns the same tree afterwards. Captions
 * are views of string literals, so they stay valid for the whole run.
 */
#include "resources/menu_resource.h"

#include "resources/command_id.h"

namespace tolma::resources {
namespace {

using Kind = MenuItem::Kind;
using enum CommandId;

// The view is stored without copying the characters, so text must outlive the menu, as a literal
// does.
MenuItem Command(int id, std::string_view text, bool checked = false) {
  return MenuItem{Kind::Command, id, text, checked, {}};
}
MenuItem Separator() {
  return MenuItem{Kind::Separator, 0, {}, false, {}};
}
// A popup carries id 0, as a separator does, so a search by id has to look at kind too.
MenuItem Popup(std::string_view text, std::vector<MenuItem> items) {
  return MenuItem{Kind::Popup, 0, text, false, std::move(items)};
}

// The four save variants of a stand-by start, in the order none, bitmap, wave, both.
std::vector<MenuItem> SaveVariants(int none, int bitmap, int wave, int both) {
  // The ids are plain ints matched by position: swapping two arguments still compiles and puts a
  // command under the wrong caption.
  return {Command(none, "&No Output File"), Command(bitmap, "Save &Bitmap"),
          Command(wave, "Save &Wave File"), Command(both, "Sa&ve Bitmap && Wave")};
}

// Initializer lists copy their elements, so each level copies the subtrees below it, a cost paid
// once. The recent-file entries have empty captions and hold just their ids and places. A tab
// parts a label from its mouse hint.
std::vector<MenuItem> Build() {
  return {
      Popup("&File",
            {Command(kWaveInputFile, "Wave &Input File"),
             Popup("Recent &Files", {Command(kRecentFile1, ""), Command(kRecentFile2, ""),
                                     Command(kRecentFile3, ""), Command(kRecentFile4, "")}),
             Command(kParameters, "&Parameters"), Command(kStationSchedule, "Station Sc&hedule"),
             Separator(), Command(kStartProcessing, "&Start Processing"),
             Command(kManualSync, "&Manual Sync"), Command(kStopProcessing, "S&top Processing"),
             Separator(), Command(kAbort, "&Abort"), Separator(), Command(kExit, "E&xit")}),
      Popup(
          "&Recording",
          {Command(kRecordingParameters, "&Parameters"), Separator(), Command(kPicture, "P&icture"),
           Command(kPictureAndWaveFile, "Picture && &Wave File"), Separator(),
           Popup("Start at Sub&carrier",
                 SaveVariants(kStartAtSubcarrier, kStartAtSubcarrierBitmap, kStartAtSubcarrierWave,
                              kStartAtSubcarrierBitmapAndWave)),
           Popup("Start at &Start Tone",
                 SaveVariants(kStartAtStartTone, kStartAtStartToneBitmap, kStartAtStartToneWave,
                              kStartAtStartToneBitmapAndWave)),
           Separator(), Command(kActive, "->Acti&ve"), Command(kStandBy, "->Stand-B&y"),
           Separator(), Command(kRecordingManualSync, "&Manual Sync"), Command(kStop, "St&op"),
           Separator(), Command(kRecordingAbort, "&Abort"), Separator(), Command(kTest, "&Test"),
           Command(kFmTuning, "&FM Tuning")}),
      Popup("&Edit",
            {Command(kCorrectX, "Correct &x"), Command(kSubstituteLine, "Substitute &Line"),
             Separator(), Command(kEnhancedDecoding, "&Enhanced Decoding"),
             Command(kAutomaticFaxMode, "&Automatic Fax Mode")}),
      Popup("&Bitmap", {Command(kSaveAs, "&Save as"), Command(kLoad, "&Load")}),
      Popup("&Zoom && Move",
            {Command(kZoom1, "Zoom &1:1\tDouble-click"),
             Command(kZoom2, "Zoom &2:1\tCtrl+Double-click"),
             Command(kZoom4, "Zoom &4:1\tShift+Double-click"),
             Command(kZoomHalf, "Zoom 1:2 (&Half)\tRight Double-click"),
             Command(kZoomX2, "Twice as &Wide\tCtrl+Right Double-click"),
             Command(kZoomYHalf, "Half as &High\tShift+Right Double-click"),
             Command(kFitWidth, "&Fit Width\tWheel: zoom at the pointer"), Separator(),
             Command(kMapOverlay, "Map &Overlay", true), Command(kLoadOrbit, "Or&bit (TLE)..."),
             Command(kChartArea, "&Chart Area..."), Separator(), Command(kMove, "How to &Move")}),
      Popup("&Calibrate", {Command(kValues, "&Values"), Command(kHistogram, "&Histogram"),
                           Separator(), Command(kProbeCursor, "&Probe Cursor", true)}),
      Popup("&Info", {Command(kHelp, "&Help"), Separator(), Command(kInfo, "&Info"),
                      Command(kCopyright, "&Copyright")}),
  };
}

}  // namespace

const std::vector<MenuItem>& MainMenu() {
  // Initialised on the first call, while concurrent callers wait. The tree is const, so a check
  // mark that changes at run time must be tracked elsewhere.
  static const std::vector<MenuItem> menu = Build();
  return menu;
}

}  // namespace tolma::resources
