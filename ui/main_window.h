#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "acquisition/program.h"
#include "conversion/in_memory_wave.h"
#include "platform/events.h"
#include "platform/window.h"
#include "ui/picture_view.h"
#include "ui/recent_files.h"
#include "ui/station_schedule_list.h"
#include "ui/tool_state.h"

namespace tolma::ui {

// The main window procedure: every event of the program arrives here and goes
// to the part that owns it.
class MainWindow : public platform::WindowEvents {
 public:
  // The wave input stands for the sound card; without one the sound-card
  // runs report that there is no recording device. Without a tolma.dat the
  // example configuration is offered for copying, when there is one.
  explicit MainWindow(platform::Window& window, platform::WaveInput* waveInput = nullptr,
                      std::filesystem::path exampleConfiguration = {})
      : window_(window),
        waveInput_(waveInput),
        exampleConfiguration_(std::move(exampleConfiguration)) {}

  bool OnCreate() override;
  void OnShown() override;
  void OnDestroy() override;
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnSetFocus() override;
  void OnCommand(int id) override;
  bool OnCloseRequest() override;
  void OnMouseMove(int x, int y, bool rightButtonHeld) override;
  void OnLeftButtonUp(int x, int y) override;
  void OnDoubleClick(platform::MouseButton button, int x, int y,
                     platform::KeyModifiers keys) override;
  void OnBufferFull(platform::WaveBuffer& buffer) override;
  void OnScroll(platform::ScrollAxis axis, int position) override;
  void OnWheel(int x, int y, int notches, platform::KeyModifiers keys) override;
  void OnDropFile(const std::string& path) override;

  // What File > Station Schedule lists (tolma --schedule, --station).
  void SetStationSchedule(StationScheduleChoice choice) { schedule_ = std::move(choice); }

  // Nothing until the window was created with a configuration.
  acquisition::Program* program() { return program_.get(); }

 private:
  bool CreateWorkingState();
  void RunCommand(int id);
  void ChooseWaveInput();
  void Open(const std::string& path);
  void OpenRecent(int index);
  void RefreshMenu();
  void ShowToolHint();
  void StartProcessing();
  void OpenParametersDialog();
  void ShowInformation(int stringId, const char* caption);
  void ShowValues();
  bool CalibrationMeasured();

  platform::Window& window_;
  platform::WaveInput* waveInput_;
  std::filesystem::path exampleConfiguration_;
  bool firstStart_ = false;
  std::unique_ptr<acquisition::Program> program_;
  std::unique_ptr<PictureView> view_;
  ToolState tools_;
  // A recording of another rate or format, converted for the file run.
  conversion::InMemoryWave converted_;
  RecentFiles recent_{"tolma.recent"};
  bool histogramOpen_ = false;
  bool toolHintShown_ = false;
  StationScheduleChoice schedule_;
};

}  // namespace tolma::ui
