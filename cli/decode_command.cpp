/*
 * Decodes one or many recordings from the command line, leaving the work on each input to
 * DecodeOne. RunDecode settles options and configuration once, then decodes a single input
 * straight onto stdout and stderr, or hands several to DecodeBatch. The batch runs them on a pool,
 * holds each one's text in memory and prints it in input order, so parallel runs never mix their
 * lines. The jobs share the reports and the print position, with a mutex guarding the printing.
 */
#include "cli/decode_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "cli/configuration_source.h"
#include "cli/decode_one.h"
#include "cli/decode_options.h"
#include "cli/exit_codes.h"
#include "cli/job_pool.h"
#include "cli/memory_stream.h"
#include "cli/parameter_changes.h"
#include "cli/usage_error.h"

namespace tolma::cli {
namespace {

// Unlike Save as, whose name buffer is short, the command line always adds
// the extension: a long name without it could be the recording itself.
std::string DefaultBitmapPath(const std::string& input) {
  // The folder is cut off first, so a dot in a folder name does no harm. The name then ends at its
  // first dot: "rec/pass.1.wav" gives "pass.bmp", as does "pass.2.wav", a clash that SharedOutput
  // catches.
  if (input == "-") return "stdin.bmp";
  const size_t slash = input.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  return base.substr(0, base.find('.')) + ".bmp";
}

// An explicit bitmap path wins and ignores the output folder.
std::string BitmapPath(const DecodeOptions& options, const std::string& input) {
  if (options.bmpOutput) return *options.bmpOutput;
  const std::string name = DefaultBitmapPath(input);
  return options.outDir ? (std::filesystem::path(*options.outDir) / name).string() : name;
}

// Two inputs of the same base name would write one file from two threads.
std::optional<std::string> SharedOutput(const DecodeOptions& options) {
  std::map<std::filesystem::path, const std::string*> seen;
  for (const std::string& input : options.inputs) {
    std::error_code error;
    const std::string path = BitmapPath(options, input);
    // Canonical paths make different spellings of one file compare equal, even if the file does
    // not exist yet; when that fails, the path is compared as written. emplace keeps the earlier
    // entry, so the message can name both inputs.
    const std::filesystem::path key = std::filesystem::weakly_canonical(path, error);
    const auto [at, added] = seen.emplace(error ? std::filesystem::path(path) : key, &input);
    if (!added) return *at->second + " and " + input + " would both be written to " + path;
  }
  return std::nullopt;
}

// Decodes one input and prints its JSON line on out when asked; the exit code.
int DecodeAndReport(const DecodeOptions& options, const Parameters& parameters,
                    const std::string& input, std::FILE* out, std::FILE* err, bool showProgress) {
  const DecodeResult result =
      DecodeOne(options, parameters, input, BitmapPath(options, input), {out, err, showProgress});
  // The JSON line is printed for failed decodes too, since it does not depend on how the decode
  // ended.
  if (options.json) std::fprintf(out, "%s\n", DecodeResultJson(result).c_str());
  return ExitCodeOf(result.end);
}

// What one input of a batch printed, held until the inputs before it are out.
struct BatchReport {
  std::string out, err;
  int exitCode = kExitOk;
  // Set and read only under the printing lock, after the other fields are filled in.
  bool done = false;
};

int DecodeBatch(const DecodeOptions& options, const Parameters& parameters) {
  if (auto clash = SharedOutput(options)) {
    std::fprintf(stderr, "tolma-cli decode: %s\n", clash->c_str());
    return kExitUsage;
  }
  if (options.outDir) {
    std::error_code error;
    std::filesystem::create_directories(*options.outDir, error);
    if (error) {
      std::fprintf(stderr, "tolma-cli: cannot make the folder %s: %s\n", options.outDir->c_str(),
                   error.message().c_str());
      return kExitOutput;
    }
  }
  const int count = static_cast<int>(options.inputs.size());
  // Sized once before the jobs start, so each job can fill its own element without the lock and no
  // element ever moves.
  std::vector<BatchReport> reports(options.inputs.size());
  std::mutex printing;
  size_t nextToPrint = 0;
  auto decode = [&](int index) {
    const std::string& input = options.inputs[static_cast<size_t>(index)];
    MemoryStream out, err;
    // Without both memory streams the input is not decoded at all and counts as an output failure;
    // the check below then supplies a message if there is none.
    const int code = out.file && err.file
                         ? DecodeAndReport(options, parameters, input, out.file, err.file, false)
                         : kExitOutput;
    BatchReport& report = reports[static_cast<size_t>(index)];
    report.out = out.Take().value_or("");
    report.err = err.Take().value_or("");
    report.exitCode = code;
    if (code == kExitOutput && report.err.empty()) {
      report.err = "tolma-cli: " + input + ": cannot hold its texts in memory\n";
    }
    const std::lock_guard lock(printing);
    report.done = true;
    // Prints the finished reports from the first unprinted one up to the first gap. If input 2
    // ends first, nothing is printed; once 0 ends, 0 is printed; once 1 ends, that job prints both
    // 1 and 2.
    for (; nextToPrint < reports.size() && reports[nextToPrint].done; ++nextToPrint) {
      const BatchReport& r = reports[nextToPrint];
      const std::string& name = options.inputs[nextToPrint];
      // A JSON line names its input itself.
      if (options.json) {
        std::fputs(r.out.c_str(), stdout);
      } else if (options.values && !r.out.empty()) {
        std::printf("%s:\n%s", name.c_str(), r.out.c_str());
      }
      if (options.titles && !r.err.empty()) std::fprintf(stderr, "%s:\n", name.c_str());
      std::fputs(r.err.c_str(), stderr);
      // Flushed after each input so that its stdout text is not held back behind the stderr text
      // of later inputs.
      std::fflush(stdout);
    }
  };
  // The exit codes below are read without the lock, so this call must not return before every job
  // has ended.
  RunOnPool(count, PoolThreads(options.jobs, count), decode);
  int worst = kExitOk;
  for (const BatchReport& r : reports) worst = WorseExit(worst, r.exitCode);
  return worst;
}

}  // namespace

int RunDecode(const std::vector<std::string>& args) {
  DecodeOptions options;
  if (AsksForHelp(args)) return PrintHelp(kDecodeUsage);
  if (auto error = ParseDecodeOptions(args, options)) return UsageError("decode", *error);
  Parameters parameters;
  ConfigurationSource source;
  if (auto error = LoadConfiguration(options.changes, parameters, source)) {
    std::fprintf(stderr, "tolma-cli decode: %s\n", error->c_str());
    return kExitUsage;
  }
  // Has to follow LoadConfiguration, because fmMode may come from a configuration file or preset;
  // an automatic decode counts as FM whatever fmMode says.
  if (auto error =
          CheckAptOnlyOptions(options, parameters.parameters.fmMode != 0 || options.automatic)) {
    return UsageError("decode", *error);
  }
  if (options.inputs.size() > 1) return DecodeBatch(options, parameters);
  const std::string& input = options.inputs.front();
  // An error is not reported here: DecodeOne checks that its outputs can be written before it
  // decodes, and refuses them then. With an explicit bitmap path the folder plays no part in that
  // path, so it is not made.
  if (options.outDir && !options.bmpOutput) {
    std::error_code error;
    std::filesystem::create_directories(*options.outDir, error);
  }
  return DecodeAndReport(options, parameters, input, stdout, stderr, true);
}

}  // namespace tolma::cli
