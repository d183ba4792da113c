/*
 * Picks the command named by the first argument, hands it the arguments that follow and returns
 * its result. The usage, the version and the list of parameter names are answered here, while the
 * other commands are run by functions of their own. Names are matched whole, and an unknown one is
 * a usage error.
 */
#include "cli/cli_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "cli/decode_command.h"
#include "cli/exit_codes.h"
#include "cli/standby_command.h"
#include "cli/station_command.h"
#include "cli/synth_command.h"
#include "cli/usage_error.h"
#include "config/parameter_names.h"

namespace tolma::cli {
namespace {

constexpr const char* kUsage =
    "usage: tolma-cli COMMAND [options]\n"
    "\n"
    "Commands:\n"
    "  decode IN.wav [-o OUT.bmp] ...   decode a recording into a picture\n"
    "  convert IN OUT.wav ...           make an 11025 Hz mono WAV of any recording\n"
    "  synth apt|wefax -o OUT.wav ...   make a test recording with a known picture\n"
    "  standby --device NAME|--input F  wait for passes, decode and save each one\n"
    "  station --schedule F --station N  receive a fax station's charts by its schedule\n"
    "  parameters                       list the names that --set takes\n"
    "\n"
    "tolma-cli COMMAND --help tells more.\n";

constexpr const char* kParametersUsage =
    "usage: tolma-cli parameters\n"
    "\n"
    "Lists the names of the decoding parameters and start-up settings that\n"
    "decode --set and standby --set take, one a line.\n"
    "\n";

int ListParameters(const std::vector<std::string>& args) {
  // Help is looked for first, so that a request for it is not refused as an unexpected argument.
  if (AsksForHelp(args)) return PrintHelp(kParametersUsage);
  if (!args.empty()) return UsageError("parameters", "unexpected argument " + args[0]);
  for (std::string_view name : config::ParameterNames()) {
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // printf takes as an int.
    std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
  }
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  // With no command there is no argv[1] to compare; the usage then goes to stderr with status 2.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") return PrintHelp(kUsage);
  if (command == "--version") {
    std::puts("tolma-cli " TOLMA_VERSION);
    return 0;
  }
  // argc is at least 2 here, so argv + 2 is at most the end of the arguments: tolma-cli decode
  // alone gives an empty list.
  if (command == "decode") return RunDecode(std::vector<std::string>(argv + 2, argv + argc));
  if (command == "standby") return RunStandBy(std::vector<std::string>(argv + 2, argv + argc));
  if (command == "station") return RunStation(std::vector<std::string>(argv + 2, argv + argc));
  if (command == "convert") return RunConvert(std::vector<std::string>(argv + 2, argv + argc));
  // Takes argc and argv moved on by one, so that the command's name stands where a program's name
  // would.
  if (command == "synth") return RunSynth(argc - 1, argv + 1);
  if (command == "parameters")
    return ListParameters(std::vector<std::string>(argv + 2, argv + argc));
  return UsageError("", "unknown command '" + command + "'");
}

}  // namespace tolma::cli
