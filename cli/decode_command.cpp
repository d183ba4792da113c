#include "cli/decode_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "acquisition/file_run.h"
#include "acquisition/program.h"
#include "acquisition/values_text.h"
#include "acquisition/wave_file.h"
#include "cli/convert_command.h"
#include "cli/decode_options.h"
#include "cli/parameter_changes.h"
#include "cli/png_file.h"
#include "cli/trace_writer.h"
#include "conversion/in_memory_wave.h"
#include "picture/bmp_file.h"
#include "platform/headless/headless_window.h"
#include "resources/string_table.h"

namespace tolma::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitNoPicture = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInput = 3;
constexpr int kExitOutput = 4;

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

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
  explicit Progress(const acquisition::Program& program) : program_(program) {}
  void Update() {
    const engine::RunStatus& s = program_.run.status;
    if (s.bytesPerSample == 0) return;
    const int32_t blocks = (s.waveDataBytes / engine::kBlockSamples) / s.bytesPerSample;
    if (blocks <= 0) return;
    const int percent = static_cast<int>((s.runCount + 1) * 100LL / blocks);
    if (percent / 10 > shown_ / 10) {
      shown_ = percent;
      std::fprintf(stderr, "tolma-cli: decoding %d%%\n", percent);
    }
  }

 private:
  const acquisition::Program& program_;
  int shown_ = 0;
};

}  // namespace

int RunDecode(const std::vector<std::string>& args) {
  DecodeOptions options;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kDecodeUsage, stdout);
    return kExitOk;
  }
  if (auto error = ParseDecodeOptions(args, options)) {
    std::fprintf(stderr, "tolma-cli decode: %s\n%s", error->c_str(), kDecodeUsage);
    return kExitUsage;
  }
  Parameters parameters;
  if (auto error = ApplyParameterChanges(options.changes, parameters)) {
    std::fprintf(stderr, "tolma-cli decode: %s\n", error->c_str());
    return kExitUsage;
  }

  platform::headless::HeadlessWindow window;
  window.onMessage = [&options](const platform::headless::HeadlessWindow::Message& m) {
    const bool refused = !options.resample && m.text == resources::LoadString(1);
    std::fprintf(stderr, "tolma-cli: %s: %s%s\n", options.input.c_str(), OneLine(m.text).c_str(),
                 refused ? " -- try --resample, or tolma-cli convert" : "");
  };
  if (options.titles) {
    window.onTitle = [](const std::string& t) { std::fprintf(stderr, "%s\n", t.c_str()); };
  }
  auto program = std::make_unique<acquisition::Program>(window, parameters.settings);
  program->parameters = parameters.parameters;
  program->presets = parameters.presets;
  program->presetSelection = parameters.selection;

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
  std::unique_ptr<TraceWriter> traceWriter;
  if (options.traceOutput) {
    trace.reset(std::fopen(options.traceOutput->c_str(), "w"));
    if (!trace) {
      std::fprintf(stderr, "tolma-cli: cannot write the trace %s\n", options.traceOutput->c_str());
      return kExitOutput;
    }
    traceWriter = std::make_unique<TraceWriter>(trace.get());
    program->decoder.SetTrace(traceWriter.get());
  }

  conversion::InMemoryWave converted;
  if (options.resample) {
    const conversion::ConversionResult r = converted.Convert(options.input, {});
    if (r.failure != conversion::ConversionFailure::None) {
      std::fprintf(stderr, "tolma-cli: %s: %s\n", options.input.c_str(), r.message.c_str());
      return ConversionExitCode(r.failure);
    }
    if (const std::string warning = ClippingWarning(r); !warning.empty())
      std::fprintf(stderr, "tolma-cli: %s: %s\n", options.input.c_str(), warning.c_str());
  }
  program->run.status.waveFileName = options.resample ? converted.Path() : options.input;
  acquisition::CheckWaveInput(*program);
  if (program->run.waveInputReady == 0) return kExitInput;

  Progress progress(*program);
  if (!options.quiet) window.onDispatch = [&progress] { progress.Update(); };
  const size_t messagesBefore = window.messages.size();
  acquisition::DecodeWaveFile(*program);
  if (window.messages.size() != messagesBefore) {
    // A run that cannot be set up comes from the parameters, not the input.
    return window.messages.back().text == "case 20: SetUp" ? kExitUsage : kExitInput;
  }

  if (options.values) {
    std::printf("%s\n", acquisition::CalibrationValuesText(*program).c_str());
  }
  if (program->picture.pictureValid == 0) {
    std::fprintf(stderr,
                 "tolma-cli: %s: no picture line was decoded (no line sync found); "
                 "nothing written\n",
                 options.input.c_str());
    return kExitNoPicture;
  }
  const std::string bmpPath = options.bmpOutput.value_or(DefaultBitmapPath(options.input));
  if (SameFile(bmpPath, options.input)) {
    std::fprintf(stderr,
                 "tolma-cli: %s: the picture would overwrite the recording; name another "
                 "output with -o\n",
                 options.input.c_str());
    return kExitOutput;
  }
  if (auto code = picture::WriteBitmapFile(bmpPath, program->picture, program->bmpFileHeader)) {
    std::fprintf(stderr, "tolma-cli: cannot write %s: %s\n", bmpPath.c_str(), std::strerror(*code));
    return kExitOutput;
  }
  if (options.pngOutput) {
    if (auto error = WritePngFile(*options.pngOutput, program->picture)) {
      std::fprintf(stderr, "tolma-cli: cannot write %s: %s\n", options.pngOutput->c_str(),
                   error->c_str());
      return kExitOutput;
    }
  }
  if (!options.quiet) {
    std::fprintf(stderr, "tolma-cli: %d lines of %d pixels written to %s\n",
                 program->picture.linesInPicture, program->picture.pictureWidth, bmpPath.c_str());
  }
  return kExitOk;
}

}  // namespace tolma::cli
