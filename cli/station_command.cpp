#include "cli/station_command.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "acquisition/capture.h"
#include "acquisition/program.h"
#include "acquisition/run_control.h"
#include "acquisition/sound_card_commands.h"
#include "acquisition/station/scheduled_station.h"
#include "cli/configuration_source.h"
#include "cli/exit_codes.h"
#include "cli/message_line.h"
#include "cli/standby_input.h"
#include "cli/station_options.h"
#include "cli/usage_error.h"
#include "platform/alsa/alsa_wave_input.h"
#include "platform/buffer_full_events.h"
#include "platform/hamlib/hamlib_rig.h"
#include "platform/headless/headless_window.h"
#include "platform/stream/stream_wave_input.h"

namespace tolma::cli {
namespace {

// The signal handler may only set a flag; the loop does the stopping.
std::atomic<bool> interrupted{false};

void OnSignal(int) {
  interrupted = true;
}

std::unique_ptr<platform::WaveInput> MakeDevice(const StationOptions& o) {
  if (o.device) return std::make_unique<platform::alsa::AlsaWaveInput>(*o.device);
  platform::stream::StreamSettings s;
  s.path = *o.input;
  s.format = platform::stream::StreamSettings::Format::Wav;
  s.pacing = platform::stream::StreamSettings::Pacing::AsFastAsTaken;
  return std::make_unique<platform::stream::StreamWaveInput>(s);
}

bool InputEnded(const platform::WaveInput& device) {
  const auto* stream = dynamic_cast<const platform::stream::StreamWaveInput*>(&device);
  return stream != nullptr && stream->InputEnded();
}

void Tell(const std::string& line) {
  std::fprintf(stderr, "tolma-cli: %s\n", line.c_str());
}

// A station started from a script tells a refusal in one line, the pointer
// to the help on it.
int StationUsageError(const std::string& message) {
  std::fprintf(stderr, "tolma-cli station: %s (see tolma-cli station --help)\n", message.c_str());
  return kExitUsage;
}

// The rig of --rig, or none; false with a usage error's text when Hamlib
// knows no such model.
bool MakeRig(const StationOptions& o, std::unique_ptr<platform::Rig>& rig, std::string& error) {
  if (!o.rig) return true;
  int model = 0;
  std::string port;
  if (!platform::hamlib::ParseRigChoice(*o.rig, model, port)) {
    error = "--rig needs MODEL[:PORT], a Hamlib model number and its port, not '" + *o.rig + "'";
    return false;
  }
  rig = platform::hamlib::HamlibRig::Create(model, port, error);
  return rig != nullptr;
}

}  // namespace

int RunStation(const std::vector<std::string>& args) {
  if (AsksForHelp(args)) return PrintHelp(kStationUsage);
  StationOptions options;
  if (auto error = ParseStationOptions(args, options)) return StationUsageError(*error);
  acquisition::FaxSchedule schedule;
  if (auto error = acquisition::ReadFaxSchedule(options.schedule, options.station,
                                                options.frequencyKhz, schedule)) {
    Tell(error->text);
    return error->kind == acquisition::ScheduleError::Kind::Choice ? kExitUsage : kExitInput;
  }
  std::unique_ptr<platform::Rig> rig;
  if (std::string error; !MakeRig(options, rig, error)) return StationUsageError(error);
  Parameters parameters;
  ConfigurationSource source;
  if (auto error = LoadConfiguration(options.changes, parameters, source)) {
    Tell(*error);
    return kExitUsage;
  }
  if (!source.file) {
    Tell(
        "station needs a tolma.dat for its start and hold counts: give --config FILE, or run "
        "in a folder that has one");
    return kExitUsage;
  }
  if (parameters.parameters.fmMode == 0) {
    Tell("station decodes weather fax: give a fax preset (--preset FAX120) or --set fmMode=1");
    return kExitUsage;
  }
  if (options.input) {
    StandByInput input;
    if (auto error = CheckStandByInput(*options.input, input)) {
      Tell(*error);
      return kExitInput;
    }
    if (!input.warning.empty()) Tell(input.warning);
    parameters.parameters.audio16Bit = input.bytesPerSample == 2 ? 1 : 0;
  }
  std::error_code made;
  std::filesystem::create_directories(options.outDir, made);
  if (made || !std::filesystem::is_directory(options.outDir, made)) {
    Tell(options.outDir + ": " + (made ? made.message() : "not a folder"));
    return kExitOutput;
  }

  platform::headless::HeadlessWindow window;
  window.keepTitles = false;
  window.onTitle = [](const std::string& t) { std::fprintf(stderr, "%s\n", t.c_str()); };
  bool starting = true;
  std::vector<std::string> startMessages;
  window.onMessage = [&](const platform::headless::HeadlessWindow::Message& m) {
    if (starting) {
      startMessages.push_back(MessageLine(m.text));
    } else {
      Tell(MessageLine(m.text));
    }
  };
  acquisition::Program program(window, parameters.settings);
  program.parameters = parameters.parameters;
  program.presets = parameters.presets;
  program.enhancedDecoding = options.enhanced;
  program.station = options.rules;
  program.station.input = options.device ? *options.device : *options.input;
  program.station.logPath = (std::filesystem::path(options.outDir) / "station.jsonl").string();
  program.station.rejectedFolder = "rejected";
  if (options.json) {
    program.stationEvent = [](const std::string& line) {
      std::fprintf(stdout, "%s\n", line.c_str());
      std::fflush(stdout);
    };
  }
  uint64_t buffersTaken = 0;
  const double sampleRate =
      static_cast<double>(program.settings.fsCorrection) * config::kNominalSampleRate;
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  if (options.clock) {
    // The replay's clock runs with its audio.
    clock = [&buffersTaken, sampleRate, begun = *options.clock] {
      const double seconds = static_cast<double>(buffersTaken) * engine::kBlockSamples / sampleRate;
      return begun + static_cast<std::time_t>(seconds);
    };
  }
  acquisition::ScheduledStation station(std::move(schedule), options.outDir, rig.get());
  station.tell = &Tell;
  station.Attach(program, clock);

  const std::unique_ptr<platform::WaveInput> device = MakeDevice(options);
  program.waveInput = device.get();
  platform::BufferFullEvents events([&](platform::WaveBuffer& buffer) {
    ++buffersTaken;
    acquisition::OnBufferFull(program, buffer);
    if (program.run.status.runMode != 0) station.Tick(program);
  });
  window.SetHandler(&events);

  acquisition::StartAtStartTone(program, options.saveBitmap, options.saveWave);
  starting = false;
  if (program.run.status.runMode == 0) {
    std::string why = device->ErrorText();
    if (why.empty()) {
      why = options.device ? "sound card " + *options.device : *options.input;
      for (size_t i = 0; i < startMessages.size(); ++i) {
        why += (i == 0 ? ": " : "; ") + startMessages[i];
      }
    }
    Tell(why);
    return kExitInput;
  }
  for (const std::string& text : startMessages) Tell(text);
  station.Tick(program);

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
    // sequence, which finishes the picture and its files.
    stopping = true;
    if (!interrupted) program.run.record.end = acquisition::PictureEnd::InputEnded;
    acquisition::Stop(program);
    device->Reset();
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return program.run.outputFailed ? kExitOutput : kExitOk;
}

}  // namespace tolma::cli
