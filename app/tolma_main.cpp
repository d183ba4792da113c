#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/alsa/alsa_wave_input.h"
#include "platform/qt/desktop_program.h"
#include "platform/stream/stream_wave_input.h"
#include "ui/main_window.h"
#include "ui/window_geometry.h"

namespace {

constexpr const char* kUsage =
    "usage: tolma [--device NAME | --input FILE|- [--realtime] [--raw]]\n"
    "  --device NAME   the ALSA capture device of the sound-card runs (default: default)\n"
    "  --input FILE|-  take the sound-card runs' audio from a WAV file (raw with --raw)\n"
    "                  or standard input (raw samples) instead of the sound card\n"
    "  --realtime      pace --input as a sound card would (default: as fast as taken)\n"
    "                  after its end the input goes on as silence, as a sound card would\n";

// The sound card, or a recording or pipe that stands in for it.
std::unique_ptr<tolma::platform::WaveInput> MakeWaveInput(int argc, char** argv, bool& usage) {
  namespace stream = tolma::platform::stream;
  std::string device = "default";
  stream::StreamSettings input;
  bool haveInput = false;
  bool realtime = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--device" || a == "--input") && i + 1 < argc) {
      (a == "--device" ? device : input.path) = argv[++i];
      haveInput = haveInput || a == "--input";
    } else if (a == "--realtime") {
      realtime = true;
    } else if (a == "--raw") {
      input.format = stream::StreamSettings::Format::Raw;
    } else if (a == "--help" || a == "-h") {
      usage = true;
    }
  }
  if (!haveInput) return std::make_unique<tolma::platform::alsa::AlsaWaveInput>(device);
  if (input.path == "-") input.format = stream::StreamSettings::Format::Raw;
  // As a sound card goes on after the pass: Stop and the stand-by's end of
  // picture need the buffers that keep coming.
  input.atEnd = stream::StreamSettings::AtEnd::Silence;
  input.pacing = realtime ? stream::StreamSettings::Pacing::RealTime
                          : stream::StreamSettings::Pacing::AsFastAsTaken;
  return std::make_unique<stream::StreamWaveInput>(input);
}

}  // namespace

int main(int argc, char** argv) {
  using tolma::platform::qt::WindowPlacement;
  bool usage = false;
  const auto waveInput = MakeWaveInput(argc, argv, usage);
  if (usage) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  return tolma::platform::qt::RunDesktopProgram(
      argc, argv,
      [&waveInput](tolma::platform::Window& window) {
        return std::make_unique<tolma::ui::MainWindow>(window, waveInput.get());
      },
      [](int screenWidth, int screenHeight) {
        const tolma::ui::InitialWindowRect r =
            tolma::ui::InitialWindowRectFor(screenWidth, screenHeight);
        return WindowPlacement{r.rect, r.isClientRect};
      });
}
