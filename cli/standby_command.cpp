#include "cli/standby_command.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "acquisition/capture.h"
#include "acquisition/program.h"
#include "acquisition/run_control.h"
#include "acquisition/sound_card_commands.h"
#include "cli/configuration_source.h"
#include "cli/exit_codes.h"
#include "cli/message_line.h"
#include "cli/standby_input.h"
#include "cli/standby_options.h"
#include "cli/usage_error.h"
#include "conversion/in_memory_wave.h"
#include "platform/alsa/alsa_wave_input.h"
#include "platform/buffer_full_events.h"
#include "platform/headless/headless_window.h"
#include "platform/stream/stream_wave_input.h"

namespace tolma::cli {
namespace {

// The signal handler may only set a flag; the loop does the stopping.
std::atomic<bool> interrupted{false};

void OnSignal(int) {
  interrupted = true;
}

bool ReadsWaveHeader(const StandByOptions& o) {
  return o.input && !o.raw && *o.input != "-";
}

std::unique_ptr<platform::WaveInput> MakeDevice(const StandByOptions& o,
                                                const std::string& inputPath) {
  if (o.device) return std::make_unique<platform::alsa::AlsaWaveInput>(*o.device);
  platform::stream::StreamSettings s;
  s.path = inputPath;
  s.format = ReadsWaveHeader(o) ? platform::stream::StreamSettings::Format::Wav
                                : platform::stream::StreamSettings::Format::Raw;
  s.pacing = o.realtime ? platform::stream::StreamSettings::Pacing::RealTime
                        : platform::stream::StreamSettings::Pacing::AsFastAsTaken;
  return std::make_unique<platform::stream::StreamWaveInput>(s);
}

bool InputEnded(const platform::WaveInput& device) {
  const auto* stream = dynamic_cast<const platform::stream::StreamWaveInput*>(&device);
  return stream != nullptr && stream->InputEnded();
}

// A recording replayed as fast as it is taken would crowd a day into
// minutes: its clock runs with the audio, from the moment the command began.
std::function<std::tm()> ReplayClock(const uint64_t& buffersTaken, double sampleRate) {
  const std::time_t begun = std::time(nullptr);
  return [&buffersTaken, sampleRate, begun] {
    const double seconds = static_cast<double>(buffersTaken) * engine::kBlockSamples / sampleRate;
    const std::time_t t = begun + static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
  };
}

// The automatic names are relative to the current folder.
std::optional<std::string> CreateOutputFolders(const StandByOptions& o) {
  for (const auto& [wanted, folder] : {std::pair{o.saveWave, "wav"}, {o.saveBitmap, "bmp"}}) {
    if (!wanted) continue;
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) return std::string(folder) + "/: " + error.message();
  }
  return std::nullopt;
}

}  // namespace

int RunStandBy(const std::vector<std::string>& args) {
  if (AsksForHelp(args)) return PrintHelp(kStandByUsage);
  StandByOptions options;
  if (auto error = ParseStandByOptions(args, options)) return UsageError("standby", *error);
  Parameters parameters;
  ConfigurationSource source;
  if (auto error = LoadConfiguration(options.changes, parameters, source)) {
    std::fprintf(stderr, "tolma-cli standby: %s\n", error->c_str());
    return kExitUsage;
  }
  if (!source.file) {
    std::fputs(
        "tolma-cli standby: needs a tolma.dat for its start and hold counts: give --config "
        "FILE, or run in a folder that has one\n",
        stderr);
    return kExitUsage;
  }
  // --auto takes a recording of any rate and format, converted in memory.
  conversion::InMemoryWave converted;
  std::string inputPath = options.input.value_or("");
  if (options.automatic && ReadsWaveHeader(options)) {
    if (auto error = ConvertStandByInput(*options.input, converted)) {
      std::fprintf(stderr, "tolma-cli: %s\n", error->c_str());
      return kExitInput;
    }
    inputPath = converted.Path();
  }
  if (ReadsWaveHeader(options)) {
    StandByInput input;
    if (auto error = CheckStandByInput(inputPath, input)) {
      std::fprintf(stderr, "tolma-cli: %s\n", error->c_str());
      return kExitInput;
    }
    if (!input.warning.empty()) std::fprintf(stderr, "tolma-cli: %s\n", input.warning.c_str());
    parameters.parameters.audio16Bit = input.bytesPerSample == 2 ? 1 : 0;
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
  if (options.automatic) {
    program.automaticFax = true;
    program.automaticWidth = !SetsByName(options.changes, "pixelsPerLine");
    program.parameters.fmMode = 1;
    if (program.parameters.faxSyncMode == 0) program.parameters.faxSyncMode = 1;
  }
  program.station = options.rules;
  program.station.input = options.device ? *options.device : *options.input;
  if (options.json) {
    program.stationEvent = [](const std::string& line) {
      std::fprintf(stdout, "%s\n", line.c_str());
      std::fflush(stdout);
    };
  }
  uint64_t buffersTaken = 0;
  // A pipe is paced by what feeds it, a receiver as often as not: it keeps
  // the real clock.
  if (options.input && *options.input != "-" && !options.realtime) {
    program.now = ReplayClock(buffersTaken, static_cast<double>(program.settings.fsCorrection) *
                                                config::kNominalSampleRate);
  }
  const std::unique_ptr<platform::WaveInput> device = MakeDevice(options, inputPath);
  program.waveInput = device.get();
  platform::BufferFullEvents events([&program, &buffersTaken](platform::WaveBuffer& buffer) {
    ++buffersTaken;
    acquisition::OnBufferFull(program, buffer);
  });
  window.SetHandler(&events);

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
  if (auto error = CreateOutputFolders(options)) {
    acquisition::Abort(program);
    std::fprintf(stderr, "tolma-cli: %s\n", error->c_str());
    return kExitOutput;
  }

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
    if (!interrupted) program.run.record.end = acquisition::PictureEnd::InputEnded;
    acquisition::Stop(program);
    device->Reset();
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return program.run.outputFailed ? kExitOutput : kExitOk;
}

}  // namespace tolma::cli
