#include "cli/headless_station.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "acquisition/capture.h"
#include "acquisition/run_control.h"
#include "acquisition/sound_card_commands.h"
#include "cli/configuration_source.h"
#include "cli/exit_codes.h"
#include "cli/message_line.h"
#include "platform/alsa/alsa_wave_input.h"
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

// The input's header was read from `input`: the device goes on from there.
std::unique_ptr<platform::WaveInput> MakeDevice(const StandByOptions& o,
                                                const StandByInput& input) {
  if (o.device) return std::make_unique<platform::alsa::AlsaWaveInput>(*o.device);
  platform::stream::StreamSettings s;
  s.path = *o.input;
  s.descriptor = input.file.IsOpen() ? input.file.Descriptor() : -1;
  s.format = platform::stream::StreamSettings::Format::Raw;
  s.pacing = o.realtime ? platform::stream::StreamSettings::Pacing::RealTime
                        : platform::stream::StreamSettings::Pacing::AsFastAsTaken;
  return std::make_unique<platform::stream::StreamWaveInput>(s);
}

bool InputEnded(const platform::WaveInput& device) {
  const auto* stream = dynamic_cast<const platform::stream::StreamWaveInput*>(&device);
  return stream != nullptr && stream->InputEnded();
}

// A regular file the station can replay as it is: 11025 Hz mono 8 or 16
// bit behind its 44-byte header.
bool InStationFormat(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  StandByInput probe;
  return !OpenStandByInput(path, probe);
}

}  // namespace

std::optional<int> LoadStationParameters(const StandByOptions& options, const char* command,
                                         Parameters& parameters) {
  ConfigurationSource source;
  if (auto error = LoadConfiguration(options.changes, parameters, source)) {
    std::fprintf(stderr, "tolma-cli %s: %s\n", command, error->c_str());
    return kExitUsage;
  }
  if (!source.file) {
    std::fprintf(stderr,
                 "tolma-cli %s: needs a tolma.dat for its start and hold counts: give --config "
                 "FILE, or run in a folder that has one\n",
                 command);
    return kExitUsage;
  }
  return std::nullopt;
}

std::optional<int> OpenStationInput(const StandByOptions& options, StandByInput& input,
                                    Parameters& parameters) {
  if (!ReadsWaveHeader(options)) return std::nullopt;
  // --auto takes a recording of any rate and format, converted in memory; a
  // file already as the station replays it is read as it is, so that a day
  // of it is not held in memory.
  std::string path = *options.input;
  if (options.automatic && !InStationFormat(path)) {
    if (auto error = ConvertStandByInput(path, input.converted)) {
      std::fprintf(stderr, "tolma-cli: %s\n", error->c_str());
      return kExitInput;
    }
    path = input.converted.Path();
  }
  if (auto error = OpenStandByInput(path, input)) {
    std::fprintf(stderr, "tolma-cli: %s\n", error->c_str());
    return kExitInput;
  }
  if (!input.warning.empty()) std::fprintf(stderr, "tolma-cli: %s\n", input.warning.c_str());
  parameters.parameters.audio16Bit = input.bytesPerSample == 2 ? 1 : 0;
  return std::nullopt;
}

HeadlessStation::HeadlessStation(const StandByOptions& options, const Parameters& parameters,
                                 const StandByInput& input)
    : options_(options), program_(window_, parameters.settings) {
  window_.keepTitles = false;
  window_.onTitle = [](const std::string& t) { std::fprintf(stderr, "%s\n", t.c_str()); };
  window_.onMessage = [this](const platform::headless::HeadlessWindow::Message& m) {
    if (starting_) {
      startMessages_.push_back(MessageLine(m.text));
    } else {
      std::fprintf(stderr, "tolma-cli: %s\n", MessageLine(m.text).c_str());
    }
  };
  program_.parameters = parameters.parameters;
  program_.presets = parameters.presets;
  program_.enhancedDecoding = options.enhanced;
  if (options.automatic) {
    program_.automaticFax = true;
    program_.automaticWidth = !SetsByName(options.changes, "pixelsPerLine");
    program_.parameters.fmMode = 1;
    if (program_.parameters.faxSyncMode == 0) program_.parameters.faxSyncMode = 1;
  }
  program_.station = options.rules;
  program_.station.input = options.device ? *options.device : *options.input;
  if (options.json) {
    program_.stationEvent = [](const std::string& line) {
      std::fprintf(stdout, "%s\n", line.c_str());
      std::fflush(stdout);
    };
  }
  device_ = MakeDevice(options, input);
  program_.waveInput = device_.get();
  window_.SetHandler(&events_);
}

bool HeadlessStation::Start() {
  const bool startTone = options_.startTone.value_or(program_.parameters.fmMode != 0);
  const acquisition::StandBySaves saves{.bitmap = options_.saveBitmap, .wave = options_.saveWave};
  if (startTone) {
    acquisition::StartAtStartTone(program_, saves);
  } else {
    acquisition::StartAtSubcarrier(program_, saves);
  }
  starting_ = false;
  if (program_.run.status.runMode != 0) {
    for (const std::string& text : startMessages_)
      std::fprintf(stderr, "tolma-cli: %s\n", text.c_str());
    return true;
  }
  StartMessagesLine();
  return false;
}

void HeadlessStation::StartMessagesLine() const {
  // The open codes name no file; the device says which one and why.
  std::string why = device_->ErrorText();
  if (why.empty()) {
    why = options_.device ? "sound card " + *options_.device : *options_.input;
    for (size_t i = 0; i < startMessages_.size(); ++i) {
      why += (i == 0 ? ": " : "; ") + startMessages_[i];
    }
  }
  std::fprintf(stderr, "tolma-cli: %s\n", why.c_str());
}

int HeadlessStation::Run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  bool stopping = false;
  int quietWhileStopping = 0;
  while (program_.run.status.runMode != 0) {
    const bool dispatched = window_.WaitAndDispatchBufferFull(std::chrono::milliseconds(200));
    if (stopping) {
      // A device that hands nothing back any more cannot run the stop sequence.
      if (!dispatched && ++quietWhileStopping > 10) acquisition::Abort(program_);
      continue;
    }
    if (!(interrupted || (!dispatched && InputEnded(*device_)))) continue;
    // Stop, then hand back the queued buffers: their events run the stop
    // sequence, which finishes the picture and its WAV file.
    stopping = true;
    if (!interrupted) program_.run.record.end = acquisition::PictureEnd::InputEnded;
    acquisition::Stop(program_);
    device_->Reset();
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (program_.run.outputFailed) return kExitOutput;
  return program_.run.inputError.empty() ? kExitOk : kExitInput;
}

}  // namespace tolma::cli
