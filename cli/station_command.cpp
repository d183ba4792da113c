#include "cli/station_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "acquisition/station/scheduled_station.h"
#include "acquisition/station/station_checks.h"
#include "cli/exit_codes.h"
#include "cli/headless_station.h"
#include "cli/station_chart_maps.h"
#include "cli/station_options.h"
#include "cli/usage_error.h"
#include "platform/rig.h"

namespace tolma::cli {
namespace {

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
  if (!platform::ParseRigChoice(*o.rig, model, port)) {
    error = "--rig needs MODEL[:PORT], a Hamlib model number and its port, not '" + *o.rig + "'";
    return false;
  }
  rig = platform::MakeHamlibRig(model, port, error);
  return rig != nullptr;
}

// The folder of the charts, made when missing, and the log in it must take
// files before any audio is read. An exit code when they cannot.
std::optional<int> PrepareOutDir(const StationOptions& o) {
  std::error_code ignored;  // the check below says why it is missing
  std::filesystem::create_directories(o.outDir, ignored);
  const std::string folder = o.outDir + "/";
  if (!std::filesystem::is_directory(o.outDir, ignored)) {
    Tell("cannot write " + folder + ": not a folder");
    return kExitOutput;
  }
  if (auto why = acquisition::CheckStationFiles(o.standBy.rules, false, false)) {
    Tell("cannot write " + *why);
    return kExitOutput;
  }
  return std::nullopt;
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
  StandByOptions& standBy = options.standBy;
  Parameters parameters;
  if (auto code = LoadStationParameters(standBy, "station", parameters)) return *code;
  if (options.fixedMode && parameters.parameters.fmMode == 0) {
    return StationUsageError(
        "the station decodes weather fax: give a fax preset (--preset FAX120) or --set fmMode=1");
  }
  StandByInput input;
  if (auto code = OpenStationInput(standBy, input, parameters)) return *code;
  standBy.rules.logPath = (std::filesystem::path(options.outDir) / "station.jsonl").string();
  if (auto code = PrepareOutDir(options)) return *code;

  HeadlessStation headless(standBy, parameters, input);
  acquisition::Program& program = headless.Program();
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  if (options.clock) {
    // The replay's clock runs with its audio.
    const double sampleRate =
        static_cast<double>(program.settings.fsCorrection) * config::kNominalSampleRate;
    clock = [&taken = headless.BuffersTaken(), sampleRate, begun = *options.clock] {
      const double seconds = static_cast<double>(taken) * engine::kBlockSamples / sampleRate;
      return begun + static_cast<std::time_t>(seconds);
    };
  }
  acquisition::ScheduledStation station(std::move(schedule), options.outDir, rig.get());
  station.tell = &Tell;
  station.mapChart = &WriteStationChartMaps;
  station.Attach(program, clock);
  headless.afterBuffer = [&station, &program] { station.Tick(program); };
  if (!headless.Start()) return kExitInput;
  station.Tick(program);
  return headless.Run();
}

}  // namespace tolma::cli
