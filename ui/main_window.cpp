/*
 * Receives the window's events and turns them into calls on the acquisition, view and map code,
 * which share one Program object. Creation reads the configuration, then builds that object and
 * the view over it; without a configuration neither exists, and the handlers that need them do
 * nothing. Menu commands pass a filter in OnCommand, which lets few through while runMode is not
 * 0, and RunCommand then dispatches them. A recording goes through Open and later StartProcessing,
 * with the outcome told in the status bar. histogramOpen_ remembers whether a click may still
 * close the histogram panel.
 */
#include "ui/main_window.h"

#include <filesystem>
#include <system_error>

#include "acquisition/bitmap_commands.h"
#include "acquisition/capture.h"
#include "acquisition/file_run.h"
#include "acquisition/run_control.h"
#include "acquisition/sound_card_commands.h"
#include "acquisition/values_text.h"
#include "acquisition/wave_file.h"
#include "config/parameters_dialog.h"
#include "platform/program_path.h"
#include "resources/command_id.h"
#include "resources/dialog_template.h"
#include "resources/string_table.h"
#include "ui/help_text.h"
#include "ui/histogram_panel.h"
#include "ui/map_overlay_commands.h"
#include "ui/menu_state.h"
#include "ui/mouse_tools.h"
#include "ui/no_line_hint.h"
#include "ui/open_recording.h"
#include "ui/read_configuration.h"
#include "ui/status_words.h"
#include "ui/view_navigation.h"

namespace tolma::ui {
namespace {

using enum resources::CommandId;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr const char* kCopyrightText = "Tolma " TOLMA_VERSION
                                       "\nWeather satellite and weather fax decoder\n"
                                       "Copyright (c) 2026 the Tolma developers";

constexpr const char* kNoCalibration =
    "Values and Histogram are measured during a run with GenCalibVal ticked in\n"
    "File \xE2\x96\xB8 Parameters. Tick it, then decode the recording again.";

// The commands that steer a run and so must pass OnCommand's filter while one is active. Abort is
// missing here because OnCommand carries it out before the filter.
bool IsRunControl(int id) {
  switch (id) {
    case kManualSync:
    case kRecordingManualSync:
    case kStop:
    case kStopProcessing:
    case kActive:
    case kStandBy:
      return true;
    default:
      return false;
  }
}

// The view's commands move nothing of the run: they work during runs too.
bool IsViewCommand(int id) {
  switch (id) {
    case kZoom1:
    case kZoom2:
    case kZoom4:
    case kZoomHalf:
    case kZoomX2:
    case kZoomYHalf:
    case kFitWidth:
      return true;
    default:
      return false;
  }
}

// The saves of a stand-by command's variant: the picture, the recording or both.
acquisition::StandBySaves SavesOf(int id, int bitmapId, int waveId, int bothId) {
  // The plain command matches none of the three ids and saves nothing; the combined one sets both
  // flags.
  return {.bitmap = id == bitmapId || id == bothId, .wave = id == waveId || id == bothId};
}

}  // namespace

bool MainWindow::OnCreate() {
  return CreateWorkingState();
}

// The order matters: the configuration supplies the settings Program is built from, the view's
// numbers are set before PictureView is made over them, and the menu callback is in place before
// its first call.
bool MainWindow::CreateWorkingState() {
  const std::optional<config::Configuration> c =
      ReadConfiguration(window_, "tolma.dat", exampleConfiguration_);
  // program_ and view_ stay null on this path, which is why the event handlers test them before
  // use.
  if (!c) return true;  // the window closes itself
  firstStart_ = config::IsFirstStart(*c);
  program_ = std::make_unique<acquisition::Program>(window_, c->settings);
  acquisition::Program& p = *program_;
  p.run.status.runMode = 0;
  p.waveInput = waveInput_;
  p.presets = c->presets;
  p.parameters.audio16Bit = c->audio16Bit;
  p.run.status.bytesPerSample = c->bytesPerSample;
  // Beside the wav/ and bmp/ folders stand-by saves into.
  p.station.logPath = "station.log";
  p.station.input = "sound card";
  if (p.picture.bits.empty()) {
    window_.ShowMessage(resources::LoadString(34), "CREATE: GlobalAlloc hBitmap", MessageIcon::None,
                        MessageButtons::Ok);
  }
  // The picture starts out stretched over the whole client area with its centre in the middle: 800
  // by 600 gives the centre (400, 300). The anchor starts at the same point.
  picture::ViewState& v = p.view;
  v.destWidth = v.clientWidth;
  v.destHeight = v.clientHeight;
  v.centreX = static_cast<int16_t>(v.destWidth / 2);
  v.centreY = static_cast<int16_t>(v.destHeight / 2);
  v.anchorCentreX = v.centreX;
  v.anchorCentreY = v.centreY;
  v.bottomAlignLines = v.destTop = v.srcX = v.srcY = 0;
  v.cursorState = 0;
  view_ = std::make_unique<PictureView>(p);
  // The other parts refresh the menu through this callback without knowing the window. It captures
  // this, which holds because the window owns the Program that stores it.
  p.updateMenuState = [this] { RefreshMenu(); };
  // Loaded before the menu update below, since RefreshMenu puts these names into the menu.
  recent_.Load();
  p.updateMenuState();
  window_.SetStatusText(FirstWords());
  window_.SetCursor(platform::Cursor::Arrow);
  return true;
}

void MainWindow::OnShown() {
  if (!firstStart_) return;
  // Cleared before the question is asked, so a further OnShown, even one during the dialog, does
  // not ask again.
  firstStart_ = false;
  AskForRegistration(window_);
}

void MainWindow::OnDestroy() {
  // Marks the run as ended before its state goes. The view is released first because it was built
  // over the Program.
  if (program_) program_->run.status.runMode = 0;
  view_.reset();
  program_.reset();
}

// Whatever moves or repaints the whole view takes the histogram panel away.
void MainWindow::OnSize(int width, int height) {
  histogramOpen_ = false;
  if (view_) view_->OnSize(width, height);
}

void MainWindow::OnPaint(platform::Canvas& canvas) {
  // The picture is painted first and the map over it; the other way round the picture would hide
  // the lines.
  if (view_) view_->Paint(canvas);
  if (program_) DrawMapOverlay(canvas, *program_);
}

void MainWindow::OnSetFocus() {
  window_.Invalidate(nullptr);
}

bool MainWindow::OnCloseRequest() {
  // Closing is refused while a run is active: the user gets a message and has to end the run
  // first.
  if (program_ && program_->run.status.runMode != 0) {
    window_.ShowMessage(resources::LoadString(12), std::nullopt, MessageIcon::Stop,
                        MessageButtons::Ok);
    return false;
  }
  return true;
}

void MainWindow::OnMouseMove(int x, int y, bool rightButtonHeld) {
  // A drag with the right button moves the picture, so it gives up the panel; plain pointer
  // movement leaves it alone.
  if (rightButtonHeld) histogramOpen_ = false;
  if (view_) view_->OnMouseMove(x, y, rightButtonHeld);
}

void MainWindow::OnLeftButtonUp(int x, int y) {
  if (!program_) return;
  // updateRect is still the panel's rectangle while histogramOpen_ is set, so the box can be
  // worked out from it again.
  const Rect box = HistogramCloseBox(program_->view);
  // Right and bottom are exclusive: a box from 781 to 797 takes x from 781 to 796.
  if (histogramOpen_ && x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
    histogramOpen_ = false;
    // Repainting just the panel's area brings the picture back. The click ends here and does not
    // reach the active tool as well.
    window_.Invalidate(&program_->view.updateRect);
    window_.SetStatusText("");
    return;
  }
  OnToolClick(*program_, tools_, x, y);
  ShowToolHint();
}

void MainWindow::OnDoubleClick(platform::MouseButton button, int x, int y,
                               platform::KeyModifiers keys) {
  histogramOpen_ = false;
  if (view_) view_->OnDoubleClick(button, x, y, keys);
}

// Sound-card runs are driven by these events.
void MainWindow::OnBufferFull(platform::WaveBuffer& buffer) {
  if (!program_) return;
  // Read before the buffer is handled, because handling it can end the run. The end words are
  // written only on that change, so buffers that arrive with no run active leave the status text
  // as it is.
  const bool running = program_->run.status.runMode != 0;
  acquisition::OnBufferFull(*program_, buffer);
  if (running && program_->run.status.runMode == 0) window_.SetStatusText(RunEndWords(*program_));
}

void MainWindow::OnScroll(platform::ScrollAxis axis, int position) {
  histogramOpen_ = false;
  if (program_) ScrollTo(*program_, axis, position);
}

void MainWindow::OnWheel(int x, int y, int notches, platform::KeyModifiers) {
  histogramOpen_ = false;
  if (program_) ZoomAtPointer(*program_, x, y, notches);
}

void MainWindow::OnDropFile(const std::string& path) {
  if (!program_) return;
  // Opening would change the input under the active run, so the drop is refused and the path named
  // for another try.
  if (program_->run.status.runMode != 0) {
    window_.SetStatusText("Stop the run first, then drop " + path + " again");
    return;
  }
  Open(path);
}

// Needs program_ to exist. The recent files can be chosen only while no run is active.
void MainWindow::RefreshMenu() {
  UpdateMenuState(*program_, tools_);
  recent_.Show(window_, program_->run.status.runMode == 0);
}

void MainWindow::ShowToolHint() {
  // A null hint means there is nothing to tell. The status bar is then cleared only if the last
  // text set here was a hint, so that words from elsewhere are not wiped.
  const char* hint = ToolHint(tools_, program_->view);
  if (hint != nullptr) {
    window_.SetStatusText(hint);
    toolHintShown_ = true;
  } else if (toolHintShown_) {
    window_.SetStatusText("");
    toolHintShown_ = false;
  }
}

void MainWindow::OnCommand(int id) {
  if (!program_) return;
  acquisition::Program& p = *program_;
  // Abort is handled before anything else, also while a run is active.
  if (id == kRecordingAbort || id == kAbort) acquisition::Abort(p);
  // During a run kSaveAs or kParameters is dropped here without a message, while kStop and kZoom2
  // go on.
  if (p.run.status.runMode != 0 && !IsRunControl(id) && !IsViewCommand(id)) return;
  // Each command that gets this far gives up the panel; the histogram command sets the flag again
  // once it has drawn.
  histogramOpen_ = false;
  RunCommand(id);
}

void MainWindow::RunCommand(int id) {
  acquisition::Program& p = *program_;
  switch (id) {
    case kWaveInputFile:
      ChooseWaveInput();
      break;
    case kRecordingParameters:
    case kParameters:
      OpenParametersDialog();
      break;
    case kStationSchedule:
      ShowStationSchedule(window_, schedule_, std::time(nullptr));
      break;
    case kStartProcessing:
      StartProcessing();
      break;
    case kManualSync:
    case kRecordingManualSync:
      acquisition::ManualSync(p);
      break;
    case kStop:
    case kStopProcessing:
      acquisition::Stop(p);
      break;
    case kPictureAndWaveFile:
      acquisition::PictureAndWaveFile(p);
      break;
    case kPicture:
      acquisition::LivePicture(p);
      break;
    case kTest:
      acquisition::LevelTest(p);
      break;
    case kFmTuning:
      acquisition::FmTuning(p);
      break;
    case kStartAtSubcarrier:
    case kStartAtSubcarrierBitmap:
    case kStartAtSubcarrierWave:
    case kStartAtSubcarrierBitmapAndWave:
      acquisition::StartAtSubcarrier(p,
                                     SavesOf(id, kStartAtSubcarrierBitmap, kStartAtSubcarrierWave,
                                             kStartAtSubcarrierBitmapAndWave));
      break;
    case kStartAtStartTone:
    case kStartAtStartToneBitmap:
    case kStartAtStartToneWave:
    case kStartAtStartToneBitmapAndWave:
      acquisition::StartAtStartTone(p, SavesOf(id, kStartAtStartToneBitmap, kStartAtStartToneWave,
                                               kStartAtStartToneBitmapAndWave));
      break;
    case kActive:
      acquisition::ForceActive(p);
      break;
    case kStandBy:
      acquisition::ForceStandBy(p);
      break;
    case kSaveAs:
      acquisition::SaveBitmapFile(p);
      break;
    case kLoad:
      acquisition::LoadBitmapFile(p);
      break;
    case kZoom1:
    case kZoom2:
    case kZoom4:
    case kZoomHalf:
    case kZoomYHalf:
    case kZoomX2:
      view_->ZoomCommand(id);
      break;
    case kFitWidth:
      FitWidth(p);
      break;
    case kMapOverlay:
    case kLoadOrbit:
    case kChartArea:
      MapMenuCommand(p, id);
      break;
    case kRecentFile1:
    case kRecentFile2:
    case kRecentFile3:
    case kRecentFile4:
      // The ids of the recent files must be consecutive, as the difference is the index into the
      // list: kRecentFile3 opens index 2.
      OpenRecent(id - kRecentFile1);
      break;
    case kMove:
      ShowInformation(6, "Tolma");
      break;
    case kValues:
      if (CalibrationMeasured()) ShowValues();
      break;
    case kHistogram:
      // CalibrationMeasured has already told the user why there is nothing to draw.
      if (!CalibrationMeasured()) break;
      DrawHistogramPanel(p);
      histogramOpen_ = true;
      window_.SetStatusText("Histogram: click the \xC3\x97 in its corner to see the picture again");
      break;
    case kProbeCursor:
      ProbeCursorCommand(p, tools_);
      ShowToolHint();
      break;
    case kCorrectX:
      CorrectXCommand(p, tools_);
      ShowToolHint();
      break;
    case kSubstituteLine:
      SubstituteLineCommand(p, tools_);
      ShowToolHint();
      break;
    case kEnhancedDecoding:
      p.enhancedDecoding = !p.enhancedDecoding;
      p.updateMenuState();
      break;
    case kAutomaticFaxMode:
      p.automaticFax = !p.automaticFax;
      p.updateMenuState();
      break;
    case kHelp:
      window_.ShowMessage(HelpText(platform::ProgramPath()), "Help", MessageIcon::None,
                          MessageButtons::Ok);
      break;
    case kInfo:
      window_.ShowMessage(InfoText(), "Tolma", MessageIcon::None, MessageButtons::Ok);
      break;
    case kCopyright:
      window_.ShowMessage(kCopyrightText, "Copyright", MessageIcon::None, MessageButtons::Ok);
      break;
    case kExit:
      window_.Close();
      break;
    default:
      break;
  }
}

void MainWindow::ChooseWaveInput() {
  platform::FileDialogRequest r;
  r.kind = platform::FileDialogRequest::Kind::Open;
  r.title = "Open Wave Input";
  r.filters = {{"*.wav", "*.wav"}, {"all", "*.*"}};
  r.initialFolder = "wav";
  r.defaultExtension = "wav";
  r.readOnlyChecked = true;
  r.pathMustExist = true;
  r.fileMustExist = true;
  // Cancelling the dialog yields no name and leaves the present input untouched.
  const std::optional<std::string> name = window_.ChooseFile(r);
  if (name) Open(*name);
}

void MainWindow::Open(const std::string& path) {
  // converted_ belongs to the window because a converted recording has to last beyond this call,
  // until the file run reads it.
  const std::string words = OpenRecording(*program_, converted_, path);
  // Only a recording that is ready as input enters the recent list, so a file that failed to open
  // is not offered again through it.
  if (program_->run.waveInputReady != 0) recent_.Add(path);
  RefreshMenu();
  window_.SetStatusText(words);
}

void MainWindow::OpenRecent(int index) {
  const std::vector<std::string>& names = recent_.names();
  // Rejects a menu position beyond the names held, such as index 3 with two names.
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return;
  // A copy: opening reorders the list.
  const std::string name = names[static_cast<size_t>(index)];
  Open(name);
}

// A recording that ends without a single line gets a hint instead of a
// silent grey window.
void MainWindow::StartProcessing() {
  acquisition::Program& p = *program_;
  // Done before decoding starts, so the run begins with the block size chosen for this recording.
  acquisition::SizeBlockForRecording(p);
  // Set first, since DecodeWaveFile returns only with the way the run ended.
  window_.SetStatusText("Decoding " + p.run.status.waveFileName + " \xE2\x80\xA6");
  const acquisition::FileRunEnd end = acquisition::DecodeWaveFile(p);
  window_.SetStatusText(FileRunWords(p, end));
  // The hint is for recordings read to their end: a run that ended otherwise has its words in the
  // status bar, and a valid picture needs no hint.
  if (end != acquisition::FileRunEnd::EndOfFile) return;
  if (p.picture.pictureValid != 0) return;
  std::error_code ec;
  // The error_code form does not throw; on failure the folder is empty.
  const std::string folder = std::filesystem::current_path(ec).string();
  window_.ShowMessage(NoLineText(p.run.status.waveFileName, folder, p.enhancedDecoding),
                      p.run.status.waveFileName, MessageIcon::Exclamation, MessageButtons::Ok);
}

void MainWindow::OpenParametersDialog() {
  acquisition::Program& p = *program_;
  config::ParametersDialog dialog(p.parameters, p.presets, p.presetSelection,
                                  p.settings.bitmapKBytes, [this](bool enabled) {
                                    window_.SetPopupEnabled({1, 5}, enabled);
                                  });
  // The dialog is given the live parameters and preset selection, so these copies are what Cancel
  // restores. Any other result keeps the edits.
  const config::ParameterSet before = p.parameters;
  const config::PresetSelection selection = p.presetSelection;
  if (window_.RunModalDialog(resources::ParametersDialogTemplate(), dialog) ==
      config::ParametersDialog::kCancelled) {
    p.parameters = before;
    p.presetSelection = selection;
    p.updateMenuState();  // Start at Subcarrier follows AM or FM again
  }
}

void MainWindow::ShowInformation(int stringId, const char* caption) {
  window_.ShowMessage(resources::LoadString(stringId), caption, MessageIcon::None,
                      MessageButtons::Ok);
}

// The gate for Values and Histogram: true lets the caller go on, false means the user has just
// been told how to get the measurements.
bool MainWindow::CalibrationMeasured() {
  if (program_->picture.calibValid != 0) return true;
  window_.ShowMessage(kNoCalibration, "Calibrate", MessageIcon::None, MessageButtons::Ok);
  return false;
}

void MainWindow::ShowValues() {
  window_.ShowMessage(acquisition::CalibrationValuesText(*program_),
                      program_->run.status.waveFileName, MessageIcon::None, MessageButtons::Ok);
}

}  // namespace tolma::ui
