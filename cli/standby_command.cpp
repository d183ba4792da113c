#include "cli/standby_command.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "acquisition/station/station_checks.h"
#include "cli/exit_codes.h"
#include "cli/headless_station.h"
#include "cli/standby_input.h"
#include "cli/standby_options.h"
#include "cli/usage_error.h"

namespace tolma::cli {
namespace {

// A recording replayed as fast as it is taken would crowd a day into
// minutes: its clock runs with the audio, from the moment the command began.
std::function<std::tm()> ReplayClock(const uint64_t& buffersTaken, double sampleRate) {
  const std::time_t begun = std::time(nullptr);
  // The counter is captured by reference, so each call sees the buffers taken so far. Buffers that
  // add up to 661500 samples at 11025 Hz put the clock 60 s after the start of the command.
  return [&buffersTaken, sampleRate, begun] {
    const double seconds = static_cast<double>(buffersTaken) * engine::kBlockSamples / sampleRate;
    const std::time_t t = begun + static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
  };
}

// The automatic names are relative to the current folder: its wav/ and bmp/
// are made when missing (`made` names them), and they and the log must take
// files before any audio is read. An exit code when they cannot.
std::optional<int> PrepareOutputs(const StandByOptions& o, std::vector<std::string>& made) {
  for (const auto& [wanted, folder] : {std::pair{o.saveWave, "wav"}, {o.saveBitmap, "bmp"}}) {
    std::error_code ignored;  // the check below says why it is missing
    if (wanted && std::filesystem::create_directory(folder, ignored)) made.emplace_back(folder);
  }
  if (auto why = acquisition::CheckStationFiles(o.rules, o.saveBitmap, o.saveWave)) {
    std::fprintf(stderr, "tolma-cli: cannot write %s\n", why->c_str());
    return kExitOutput;
  }
  return std::nullopt;
}

// A station that did not start leaves no folder of its own behind.
void RemoveFolders(const std::vector<std::string>& made) {
  for (const std::string& folder : made) {
    std::error_code ignored;  // one that took a file meanwhile stays
    std::filesystem::remove(folder, ignored);
  }
}

}  // namespace

int RunStandBy(const std::vector<std::string>& args) {
  if (AsksForHelp(args)) return PrintHelp(kStandByUsage);
  StandByOptions options;
  if (auto error = ParseStandByOptions(args, options)) return UsageError("standby", *error);
  Parameters parameters;
  StandByInput input;
  if (auto code = LoadStationParameters(options, "standby", parameters)) return *code;
  if (auto code = OpenStationInput(options, input, parameters)) return *code;
  std::vector<std::string> made;
  if (auto code = PrepareOutputs(options, made)) {
    RemoveFolders(made);
    return *code;
  }
  HeadlessStation station(options, parameters, input);
  acquisition::Program& program = station.Program();
  // A pipe is paced by what feeds it, a receiver as often as not: it keeps
  // the real clock.
  if (options.input && *options.input != "-" && !options.realtime) {
    program.now =
        ReplayClock(station.BuffersTaken(), static_cast<double>(program.settings.fsCorrection) *
                                                config::kNominalSampleRate);
  }
  if (!station.Start()) {
    RemoveFolders(made);
    return kExitInput;
  }
  return station.Run();
}

}  // namespace tolma::cli
