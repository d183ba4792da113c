#pragma once
// The window's stand-by as a person starts it, with a recording standing for
// the sound card: the real window over Qt, its menu and event loop.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <string>
#include <vector>

#include "config/parameter_names.h"
#include "platform/qt/qt_window.h"
#include "platform/stream/stream_wave_input.h"
#include "ui/main_window.h"

namespace tolma::tests {

struct WindowStandByDay {
  std::string input;                    // a WAV recording of the receiver's day
  bool startTone = false;               // Start at Start Tone, else Start at Subcarrier
  std::vector<std::string> parameters;  // name=value, set after tolma.dat is read
  // Shorter passes than a real station's need a smaller minimum.
  int32_t minimumLines = acquisition::StationRules{}.minimumLines;
  bool enhanced = false;  // Edit > Enhanced Decoding checked first
};

// Runs in the current folder, which holds tolma.dat and the wav/ and bmp/
// folders: the stand-by command with Save Bitmap & Wave, fed as fast as it
// takes the audio, until the recording is used up; then Stop, which the
// silence after it lets finish. Returns what went wrong, or "".
inline std::string RunWindowStandBy(const WindowStandByDay& day) {
  namespace stream = platform::stream;
  stream::StreamSettings s;
  s.path = day.input;
  s.format = stream::StreamSettings::Format::Wav;
  s.pacing = stream::StreamSettings::Pacing::AsFastAsTaken;
  s.atEnd = stream::StreamSettings::AtEnd::Silence;
  stream::StreamWaveInput device(s);
  platform::qt::QtWindow window;
  ui::MainWindow main(window, &device);
  window.Attach(main);
  if (!main.OnCreate()) return "the window was refused (no tolma.dat here?)";
  acquisition::Program& p = *main.program();
  p.station.minimumLines = day.minimumLines;
  for (const std::string& assignment : day.parameters) {
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) return "not name=value: " + assignment;
    config::StartupSettings startup = p.settings;
    if (auto error = config::SetNamedValue(assignment.substr(0, equals),
                                           assignment.substr(equals + 1), p.parameters, startup)) {
      return *error;
    }
    if (!(startup == p.settings)) return assignment + ": start-up settings come from tolma.dat";
  }
  const auto command = [&window](int id) {
    QAction* action = window.menu().commands.at(id);
    if (!action->isEnabled()) return false;
    action->trigger();
    return true;
  };
  if (day.enhanced && (!command(82) || !p.enhancedDecoding)) {
    return "Edit > Enhanced Decoding did not check";
  }
  if (!command(day.startTone ? 643 : 633) || p.run.status.runMode == 0) {
    return "stand-by did not start: " + device.ErrorText();
  }
  while (!device.InputEnded()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  if (!command(29)) return "Stop is grayed in stand-by";
  QElapsedTimer waited;
  waited.start();
  while (p.run.status.runMode != 0 && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  const bool stopped = p.run.status.runMode == 0;
  window.Destroy();
  return stopped ? "" : "Stop did not end the stand-by";
}

}  // namespace tolma::tests
