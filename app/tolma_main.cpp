/*
 * Turns the command line into a source of audio and a main window, then runs the desktop program.
 * The command line is parsed first, so that help, the version and refusals leave before any audio
 * input or window is made. The input stays owned by main, which lends it to the window as a bare
 * pointer, so it has to outlive the run. The desktop side gets two callbacks: one builds the main
 * window, the other gives its first outer rectangle.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/alsa/alsa_wave_input.h"
#include "platform/program_path.h"
#include "platform/qt/desktop_program.h"
#include "platform/stream/stream_wave_input.h"
#include "ui/example_configuration.h"
#include "ui/main_window.h"
#include "ui/window_geometry.h"

namespace {

namespace stream = tolma::platform::stream;

constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: tolma [--device NAME | --input FILE|- [--realtime] [--raw]]\n"
    "             [--schedule FILE [--station NAME]]\n"
    "       tolma --help | --version\n"
    "  --device NAME   the ALSA capture device of the sound-card runs (default: default)\n"
    "  --input FILE|-  take the sound-card runs' audio from a WAV file (raw with --raw)\n"
    "                  or standard input (raw samples) instead of the sound card\n"
    "  --realtime      pace --input as a sound card would (default: as fast as taken)\n"
    "                  after its end the input goes on as silence, as a sound card would\n"
    "  --raw           --input holds samples only, no WAV header\n"
    "  --schedule FILE the weather fax schedules that File > Station Schedule lists\n"
    "                  (asked for when not given)\n"
    "  --station NAME  the station of --schedule it lists (default: the file's first)\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "The window starts in the current folder and reads tolma.dat there.\n"
    "See man tolma.\n";

struct Options {
  std::string device = "default";
  std::optional<std::string> input;  // instead of the sound card
  bool realtime = false;
  bool raw = false;
  tolma::ui::StationScheduleChoice schedule;
};

// Reads the command line; a refusal is told on stderr and ends the program
// before any window opens.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  // Arguments are taken from left to right, and a repeated option overwrites the earlier one:
  // --device a --device b leaves b. Help and version act as soon as they are reached, so an
  // unknown argument before them is refused while one after them is not read.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      exitCode = 0;
      return std::nullopt;
    }
    if (a == "--version") {
      // TOLMA_VERSION has to expand to a string literal, as the compiler joins the two adjacent
      // literals into one.
      std::puts("tolma " TOLMA_VERSION);
      exitCode = 0;
      return std::nullopt;
    }
    if (a == "--device" || a == "--input" || a == "--schedule" || a == "--station") {
      // Guards each argv[++i] below: for tolma --input alone, argc is 2 and i is 1, so there is no
      // value to take. A value is taken as it stands, even when it starts with dashes.
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tolma: %s needs a value (see tolma --help)\n", a.c_str());
        exitCode = kExitUsage;
        return std::nullopt;
      }
      if (a == "--device") {
        o.device = argv[++i];
      } else if (a == "--input") {
        o.input = argv[++i];
      } else if (a == "--schedule") {
        o.schedule.path = argv[++i];
      } else {
        o.schedule.station = argv[++i];
      }
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else {
      std::fprintf(stderr, "tolma: unknown argument '%s' (see tolma --help)\n", a.c_str());
      exitCode = kExitUsage;
      return std::nullopt;
    }
  }
  return o;
}

// The sound card, or a recording or pipe that stands in for it.
std::unique_ptr<tolma::platform::WaveInput> MakeWaveInput(const Options& o) {
  // Without --input the stream settings are not built, so --realtime and --raw are accepted but
  // have no effect.
  if (!o.input) return std::make_unique<tolma::platform::alsa::AlsaWaveInput>(o.device);
  stream::StreamSettings input;
  input.path = *o.input;
  // Standard input is read as raw samples even without --raw; for a named file without it the
  // format stays at the default of StreamSettings.
  if (o.raw || input.path == "-") input.format = stream::StreamSettings::Format::Raw;
  // As a sound card goes on after the pass: Stop and the stand-by's end of
  // picture need the buffers that keep coming.
  input.atEnd = stream::StreamSettings::AtEnd::Silence;
  input.pacing = o.realtime ? stream::StreamSettings::Pacing::RealTime
                            : stream::StreamSettings::Pacing::AsFastAsTaken;
  return std::make_unique<stream::StreamWaveInput>(input);
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  const std::optional<Options> options = ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  const auto waveInput = MakeWaveInput(*options);
  const std::filesystem::path example =
      tolma::ui::ExampleConfigurationFor(tolma::platform::ProgramPath());
  return tolma::platform::qt::RunDesktopProgram(
      argc, argv,
      [&waveInput, &example, &options](tolma::platform::Window& window) {
        auto main = std::make_unique<tolma::ui::MainWindow>(window, waveInput.get(), example);
        main->SetStationSchedule(options->schedule);
        return main;
      },
      [](const tolma::platform::qt::ScreenAreas& screen, const tolma::Margins& frame) {
        // The first size comes from the whole screen's width and height; the frame's margins and
        // the available area come in only with the fitting.
        const tolma::ui::InitialWindowRect r =
            tolma::ui::InitialWindowRectFor(screen.width, screen.height);
        return tolma::ui::FittedOuterRect(r, frame, screen.available);
      });
}
