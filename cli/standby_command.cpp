#include "cli/standby_command.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "acquisition/capture.h"
#include "acquisition/program.h"
#include "acquisition/run_control.h"
#include "acquisition/sound_card_commands.h"
#include "cli/exit_codes.h"
#include "cli/message_line.h"
#include "cli/parameter_changes.h"
#include "cli/usage_error.h"
#include "platform/alsa/alsa_wave_input.h"
#include "platform/buffer_full_events.h"
#include "platform/headless/headless_window.h"
#include "platform/stream/stream_wave_input.h"

namespace tolma::cli {
namespace {

constexpr const char* kUsage =
    "usage: tolma-cli standby (--device NAME | --input FILE|-) [--realtime] [--raw]\n"
    "                         [--subcarrier | --start-tone] [--save-bitmap] [--save-wave]\n"
    "                         [--enhanced] [--config FILE] [--preset N|NAME]\n"
    "                         [--set name=value]...\n"
    "\n"
    "Waits for a satellite's subcarrier (AM) or a fax start tone, decodes one picture,\n"
    "saves it and its audio under time-stamped names (bmp/MMDDHHMM.bmp and\n"
    "wav/MMDDHHMM.wav in the current folder) and waits again, until interrupted\n"
    "(Ctrl-C or SIGTERM) or, with --input, until the input ends. Status texts go to\n"
    "stderr.\n"
    "\n"
    "  --device NAME     capture from this ALSA device (e.g. default, hw:1,0)\n"
    "  --input FILE|-    take the audio from a WAV file (raw with --raw) or from\n"
    "                    standard input (raw samples: 11025 Hz mono, 8 bit unsigned,\n"
    "                    or 16 bit signed little-endian with audio16Bit=1)\n"
    "  --realtime        pace --input as a sound card would (default: as fast as taken)\n"
    "  --raw             --input holds samples without a header\n"
    "  --subcarrier      start at the subcarrier (the default in AM)\n"
    "  --start-tone      start at a fax start tone (the default in FM)\n"
    "  --save-bitmap     save each picture as BMP\n"
    "  --save-wave       save each picture's audio as WAV\n"
    "  --enhanced        decode the pictures with the enhanced receivers (as decode\n"
    "                    --enhanced); starts and ends are found as without it\n"
    "  --config, --preset, --set   as for decode, in the order given\n";

// The signal handler may only set a flag; the loop does the stopping.
std::atomic<bool> interrupted{false};

void OnSignal(int) {
  interrupted = true;
}

struct StandByOptions {
  std::optional<std::string> device;
  std::optional<std::string> input;
  bool realtime = false;
  bool raw = false;
  std::optional<bool> startTone;
  bool saveBitmap = false;
  bool saveWave = false;
  bool enhanced = false;
  std::vector<ParameterChange> changes;
};

std::optional<std::string> Parse(const std::vector<std::string>& args, StandByOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue =
        a == "--device" || a == "--input" || a == "--config" || a == "--preset" || a == "--set";
    if (takesValue && i + 1 >= args.size()) return "option " + a + " needs a value";
    if (a == "--device") {
      o.device = args[++i];
    } else if (a == "--input") {
      o.input = args[++i];
    } else if (a == "--config") {
      o.changes.push_back({ParameterChange::Kind::Config, args[++i]});
    } else if (a == "--preset") {
      o.changes.push_back({ParameterChange::Kind::Preset, args[++i]});
    } else if (a == "--set") {
      const std::string& v = args[++i];
      if (v.find('=') == std::string::npos) return "--set needs name=value, not '" + v + "'";
      o.changes.push_back({ParameterChange::Kind::Set, v});
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (a == "--subcarrier") {
      o.startTone = false;
    } else if (a == "--start-tone") {
      o.startTone = true;
    } else if (a == "--save-bitmap") {
      o.saveBitmap = true;
    } else if (a == "--save-wave") {
      o.saveWave = true;
    } else if (a == "--enhanced") {
      o.enhanced = true;
    } else {
      return "unknown option " + a;
    }
  }
  if (o.device.has_value() == o.input.has_value()) return "give either --device or --input";
  return std::nullopt;
}

std::unique_ptr<platform::WaveInput> MakeDevice(const StandByOptions& o) {
  if (o.device) return std::make_unique<platform::alsa::AlsaWaveInput>(*o.device);
  platform::stream::StreamSettings s;
  s.path = *o.input;
  s.format = o.raw || s.path == "-" ? platform::stream::StreamSettings::Format::Raw
                                    : platform::stream::StreamSettings::Format::Wav;
  s.pacing = o.realtime ? platform::stream::StreamSettings::Pacing::RealTime
                        : platform::stream::StreamSettings::Pacing::AsFastAsTaken;
  return std::make_unique<platform::stream::StreamWaveInput>(s);
}

bool InputEnded(const platform::WaveInput& device) {
  const auto* stream = dynamic_cast<const platform::stream::StreamWaveInput*>(&device);
  return stream != nullptr && stream->InputEnded();
}

}  // namespace

int RunStandBy(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  StandByOptions options;
  if (auto error = Parse(args, options)) return UsageError("standby", *error);
  Parameters parameters;
  if (auto error = ApplyParameterChanges(options.changes, parameters)) {
    std::fprintf(stderr, "tolma-cli standby: %s\n", error->c_str());
    return kExitUsage;
  }

  platform::headless::HeadlessWindow window;
  window.keepTitles = false;
  window.onTitle = [](const std::string& t) { std::fprintf(stderr, "%s\n", t.c_str()); };
  // What the start says is held back: when it fails, one line tells why.
  bool starting = true;
  std::vector<std::string> startMessages;
  window.onMessage = [&](const platform::headless::HeadlessWindow::Message& m) {
    if (starting) {
      startMessages.push_back(MessageLine(m.text));
    } else {
      std::fprintf(stderr, "tolma-cli: %s\n", MessageLine(m.text).c_str());
    }
  };
  acquisition::Program program(window, parameters.settings);
  program.parameters = parameters.parameters;
  program.presets = parameters.presets;
  program.enhancedDecoding = options.enhanced;
  const std::unique_ptr<platform::WaveInput> device = MakeDevice(options);
  program.waveInput = device.get();
  platform::BufferFullEvents events(
      [&program](platform::WaveBuffer& buffer) { acquisition::OnBufferFull(program, buffer); });
  window.SetHandler(&events);

  // The automatic names are relative to the current folder.
  std::error_code ignored;
  if (options.saveWave) std::filesystem::create_directory("wav", ignored);
  if (options.saveBitmap) std::filesystem::create_directory("bmp", ignored);

  const bool startTone = options.startTone.value_or(program.parameters.fmMode != 0);
  if (startTone) {
    acquisition::StartAtStartTone(program, options.saveBitmap, options.saveWave);
  } else {
    acquisition::StartAtSubcarrier(program, options.saveBitmap, options.saveWave);
  }
  starting = false;
  if (program.run.status.runMode == 0) {
    // The open codes name no file; the device says which one and why.
    std::string why = device->ErrorText();
    if (why.empty()) {
      why = options.device ? "sound card " + *options.device : *options.input;
      for (size_t i = 0; i < startMessages.size(); ++i) {
        why += (i == 0 ? ": " : "; ") + startMessages[i];
      }
    }
    std::fprintf(stderr, "tolma-cli: %s\n", why.c_str());
    return kExitInput;
  }
  for (const std::string& text : startMessages)
    std::fprintf(stderr, "tolma-cli: %s\n", text.c_str());

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  bool stopping = false;
  int quietWhileStopping = 0;
  while (program.run.status.runMode != 0) {
    const bool dispatched = window.WaitAndDispatchBufferFull(std::chrono::milliseconds(200));
    if (stopping) {
      // A device that hands nothing back any more cannot run the stop sequence.
      if (!dispatched && ++quietWhileStopping > 10) acquisition::Abort(program);
      continue;
    }
    if (!(interrupted || (!dispatched && InputEnded(*device)))) continue;
    // Stop, then hand back the queued buffers: their events run the stop
    // sequence, which finishes the picture and its WAV file.
    stopping = true;
    acquisition::Stop(program);
    device->Reset();
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return kExitOk;
}

}  // namespace tolma::cli
