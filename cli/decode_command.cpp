#include "cli/decode_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "acquisition/file_run.h"
#include "acquisition/program.h"
#include "acquisition/values_text.h"
#include "acquisition/wave_file.h"
#include "cli/configuration_source.h"
#include "cli/convert_command.h"
#include "cli/decode_options.h"
#include "cli/exit_codes.h"
#include "cli/job_pool.h"
#include "cli/memory_stream.h"
#include "cli/message_line.h"
#include "cli/parameter_changes.h"
#include "cli/png_file.h"
#include "cli/trace_file.h"
#include "cli/trace_writer.h"
#include "cli/usage_error.h"
#include "conversion/in_memory_wave.h"
#include "picture/bmp_file.h"
#include "platform/headless/headless_window.h"
#include "resources/string_table.h"

namespace tolma::cli {
namespace {

// Unlike Save as, whose name buffer is short, the command line always adds
// the extension: a long name without it could be the recording itself.
std::string DefaultBitmapPath(const std::string& input) {
  const size_t slash = input.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  return base.substr(0, base.find('.')) + ".bmp";
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// Prints progress in steps of ten percent of the blocks read.
class Progress {
 public:
  Progress(const acquisition::Program& program, std::FILE* err) : program_(program), err_(err) {}
  void Update() {
    const engine::RunStatus& s = program_.run.status;
    const int32_t blocks = s.BlocksInFile();
    if (blocks <= 0) return;
    const int percent = static_cast<int>((s.runCount + 1) * 100LL / blocks);
    if (percent / 10 > shown_ / 10) {
      shown_ = percent;
      std::fprintf(err_, "tolma-cli: decoding %d%%\n", percent);
    }
  }

 private:
  const acquisition::Program& program_;
  std::FILE* err_;
  int shown_ = 0;
};

// The decode of one input by a program that stands ready; the exit code.
int DecodeInto(const DecodeOptions& options, const std::string& input, const std::string& bmpPath,
               acquisition::Program& program, platform::headless::HeadlessWindow& window,
               std::FILE* out, std::FILE* err, bool showProgress) {
  conversion::InMemoryWave converted;
  if (options.resample) {
    const conversion::ConversionResult r = converted.Convert(input, {});
    if (r.failure != conversion::ConversionFailure::None) {
      std::fprintf(err, "tolma-cli: %s: %s\n", input.c_str(), r.message.c_str());
      return ConversionExitCode(r.failure);
    }
    if (const std::string warning = ClippingWarning(r); !warning.empty())
      std::fprintf(err, "tolma-cli: %s: %s\n", input.c_str(), warning.c_str());
  }
  program.run.status.waveFileName = options.resample ? converted.Path() : input;
  acquisition::CheckWaveInput(program);
  if (program.run.waveInputReady == 0) return kExitInput;

  Progress progress(program, err);
  if (showProgress && !options.quiet) window.onDispatch = [&progress] { progress.Update(); };
  switch (acquisition::DecodeWaveFile(program)) {
    case acquisition::FileRunEnd::SetUpFailed:
      return kExitUsage;
    case acquisition::FileRunEnd::InputFailed:
      return kExitInput;
    default:
      break;
  }

  if (options.values) {
    std::fprintf(out, "%s\n", acquisition::CalibrationValuesText(program).c_str());
  }
  if (program.picture.pictureValid == 0) {
    std::fprintf(err,
                 "tolma-cli: %s: no picture line was decoded (no line sync found); "
                 "nothing written\n",
                 input.c_str());
    return kExitNoPicture;
  }
  if (SameFile(bmpPath, input)) {
    std::fprintf(err,
                 "tolma-cli: %s: the picture would overwrite the recording; name another "
                 "output with -o\n",
                 input.c_str());
    return kExitOutput;
  }
  if (auto code = picture::WriteBitmapFile(bmpPath, program.picture, program.bmpFileHeader)) {
    std::fprintf(err, "tolma-cli: cannot write %s: %s\n", bmpPath.c_str(), std::strerror(*code));
    return kExitOutput;
  }
  if (options.pngOutput) {
    if (auto error = WritePngFile(*options.pngOutput, program.picture)) {
      std::fprintf(err, "tolma-cli: cannot write %s: %s\n", options.pngOutput->c_str(),
                   error->c_str());
      return kExitOutput;
    }
  }
  if (options.falseColourOutput) {
    const enhanced::RgbPicture colour =
        enhanced::FalseColour(program.picture, program.parameters.northToSouth != 0);
    if (auto error = WriteRgbPngFile(*options.falseColourOutput, colour)) {
      std::fprintf(err, "tolma-cli: cannot write %s: %s\n", options.falseColourOutput->c_str(),
                   error->c_str());
      return kExitOutput;
    }
  }
  if (!options.quiet) {
    std::fprintf(err, "tolma-cli: %d lines of %d pixels written to %s\n",
                 program.picture.linesInPicture, program.picture.pictureWidth, bmpPath.c_str());
  }
  return kExitOk;
}

// Decodes one input into bmpPath, printing on out and err as a single decode
// does (progress only with showProgress); the exit code.
int DecodeOne(const DecodeOptions& options, const Parameters& parameters, const std::string& input,
              const std::string& bmpPath, std::FILE* out, std::FILE* err, bool showProgress) {
  // Nothing looks at what a decode would draw: no canvas to allocate and clear.
  platform::headless::HeadlessWindow window(0, 0);
  window.onMessage = [&options, &input, err](const platform::headless::HeadlessWindow::Message& m) {
    const bool refused = !options.resample && m.text == resources::LoadString(1);
    std::fprintf(err, "tolma-cli: %s: %s%s\n", input.c_str(), MessageLine(m.text).c_str(),
                 refused ? " -- try --resample, or tolma-cli convert" : "");
  };
  if (options.titles) {
    window.onTitle = [err](const std::string& t) { std::fprintf(err, "%s\n", t.c_str()); };
  }
  auto program = std::make_unique<acquisition::Program>(window, parameters.settings);
  program->parameters = parameters.parameters;
  program->presets = parameters.presets;
  program->presetSelection = parameters.selection;
  program->enhancedDecoding = options.enhanced;
  program->enhancedDecoder.options.normalise = options.normalise;

  std::optional<TraceFile> trace;
  std::unique_ptr<TraceWriter> traceWriter;
  if (options.traceOutput) {
    trace.emplace(*options.traceOutput);
    if (const int error = trace->Open(); error != 0) {
      std::fprintf(err, "tolma-cli: cannot write the trace %s: %s\n", options.traceOutput->c_str(),
                   std::strerror(error));
      return kExitOutput;
    }
    traceWriter = std::make_unique<TraceWriter>(trace->Stream());
    program->decoder.SetTrace(traceWriter.get());
  }
  int code = DecodeInto(options, input, bmpPath, *program, window, out, err, showProgress);
  if (trace) {
    if (const int error = trace->Finish(); error != 0) {
      std::fprintf(err, "tolma-cli: cannot write the trace %s: %s\n", options.traceOutput->c_str(),
                   std::strerror(error));
      if (code == kExitOk) code = kExitOutput;
    }
  }
  return code;
}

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
    const std::filesystem::path key = std::filesystem::weakly_canonical(path, error);
    const auto [at, added] = seen.emplace(error ? std::filesystem::path(path) : key, &input);
    if (!added) return *at->second + " and " + input + " would both be written to " + path;
  }
  return std::nullopt;
}

// What one input of a batch printed, held until the inputs before it are out.
struct BatchReport {
  std::string out, err;
  int exitCode = kExitOk;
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
  std::vector<BatchReport> reports(options.inputs.size());
  std::mutex printing;
  size_t nextToPrint = 0;
  auto decode = [&](int index) {
    const std::string& input = options.inputs[static_cast<size_t>(index)];
    MemoryStream out, err;
    const int code = out.file && err.file
                         ? DecodeOne(options, parameters, input, BitmapPath(options, input),
                                     out.file, err.file, false)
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
    for (; nextToPrint < reports.size() && reports[nextToPrint].done; ++nextToPrint) {
      const BatchReport& r = reports[nextToPrint];
      const std::string& name = options.inputs[nextToPrint];
      if (options.values && !r.out.empty()) std::printf("%s:\n%s", name.c_str(), r.out.c_str());
      if (options.titles && !r.err.empty()) std::fprintf(stderr, "%s:\n", name.c_str());
      std::fputs(r.err.c_str(), stderr);
      std::fflush(stdout);
    }
  };
  RunOnPool(count, PoolThreads(options.jobs, count), decode);
  int worst = kExitOk;
  for (const BatchReport& r : reports) worst = std::max(worst, r.exitCode);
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
  if (auto error = CheckAptOnlyOptions(options, parameters.parameters.fmMode != 0)) {
    return UsageError("decode", *error);
  }
  if (options.inputs.size() > 1) return DecodeBatch(options, parameters);
  const std::string& input = options.inputs.front();
  if (options.outDir && !options.bmpOutput) {
    std::error_code error;
    std::filesystem::create_directories(*options.outDir, error);
  }
  return DecodeOne(options, parameters, input, BitmapPath(options, input), stdout, stderr, true);
}

}  // namespace tolma::cli
