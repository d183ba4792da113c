#include "cli/decode_one.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "acquisition/file_run.h"
#include "acquisition/picture_block.h"
#include "acquisition/program.h"
#include "acquisition/signal_found.h"
#include "acquisition/values_text.h"
#include "acquisition/wave_file.h"
#include "cli/convert_command.h"
#include "cli/map_outputs.h"
#include "cli/message_line.h"
#include "cli/picture_block_words.h"
#include "cli/standard_input.h"
#include "cli/trace_file.h"
#include "cli/trace_writer.h"
#include "conversion/in_memory_wave.h"
#include "engine/picture_geometry.h"
#include "enhanced/false_colour.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "platform/file.h"
#include "platform/headless/headless_window.h"
#include "platform/memory_file.h"

namespace tolma::cli {
namespace {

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

// The file the run reads for one input: the input itself, or standard input
// or the converted input held in memory (the file run seeks and sizes it).
struct Source {
  platform::MemoryFile standardInput;
  conversion::InMemoryWave converted;
  std::string path;
};

// Makes the source ready; how the decode ends when it cannot be, once err
// has said why.
std::optional<DecodeEnd> PrepareSource(const DecodeOptions& options, const std::string& input,
                                       Source& source, std::FILE* err) {
  const std::string name = InputName(input);
  source.path = input;
  if (input == kStandardInput) {
    if (const std::string error = ReadStandardInput(source.standardInput); !error.empty()) {
      std::fprintf(err, "tolma-cli: %s\n", error.c_str());
      return DecodeEnd::InputRefused;
    }
    source.path = source.standardInput.Path();
  }
  if (!options.resample) return std::nullopt;
  const conversion::ConversionResult r = source.converted.Convert(source.path, {});
  if (r.failure != conversion::ConversionFailure::None) {
    std::fprintf(err, "tolma-cli: %s: %s\n", name.c_str(), r.message.c_str());
    switch (r.failure) {
      case conversion::ConversionFailure::Channel:
        return DecodeEnd::ParametersRefused;
      case conversion::ConversionFailure::Output:
        return DecodeEnd::OutputFailed;
      default:
        return DecodeEnd::InputRefused;
    }
  }
  if (const std::string warning = ClippingWarning(r); !warning.empty())
    std::fprintf(err, "tolma-cli: %s: %s\n", name.c_str(), warning.c_str());
  source.path = source.converted.Path();
  return std::nullopt;
}

struct InputHeader {
  acquisition::WaveHeader header{};
  int64_t size = 0;
  int64_t Samples() const {
    const uint16_t bytes = acquisition::HeaderBlockAlignment(header);
    return bytes == 0 ? 0 : std::max<int64_t>(0, size - acquisition::kWaveHeaderBytes) / bytes;
  }
};

// None when the file cannot be opened: the file run names the error then.
std::optional<InputHeader> ReadInputHeader(const std::string& path) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::Read) != 0) return std::nullopt;
  InputHeader h;
  h.size = std::max<int64_t>(0, file.Size());
  if (file.Read(h.header.data(), h.header.size()) < 0) return std::nullopt;
  return h;
}

// The file run takes any file whose rate and sample width fit; one that it
// refuses and that does not even look like a WAV file is told so.
std::optional<std::string> NotAWaveFile(const InputHeader& h) {
  if (h.size < acquisition::kWaveHeaderBytes)
    return "not a WAV file: " + std::to_string(h.size) + " bytes are too few for a WAV header";
  if (acquisition::AcceptedWaveHeader(h.header) || acquisition::HasWaveSignature(h.header))
    return std::nullopt;
  return std::string("not a WAV file (no RIFF/WAVE header)");
}

// What the decoder found of the signal, for --json, as a sample of the input.
void FoundSignal(const acquisition::Program& program, DecodeResult& result) {
  const auto bytesPerSample = static_cast<int64_t>(program.run.status.bytesPerSample);
  const int64_t skipped = program.run.fastForwardBytes / std::max<int64_t>(1, bytesPerSample);
  const acquisition::SignalFound found = acquisition::FoundSignal(program);
  if (found.firstSyncSample) result.firstSyncSample = *found.firstSyncSample + skipped;
  result.clockErrorPpm = found.clockErrorPpm;
}

// The note when the block filled before the recording ended.
std::string PictureFull(const acquisition::Program& program) {
  const engine::RunStatus& s = program.run.status;
  const int64_t bytesPerSample = std::max<int64_t>(1, s.bytesPerSample);
  const int64_t total = (s.waveDataBytes - program.run.fastForwardBytes) / bytesPerSample;
  const int64_t read = static_cast<int64_t>(s.runCount) * engine::kBlockSamples;
  const double secondsLeft =
      static_cast<double>(std::max<int64_t>(0, total - read)) / config::kNominalSampleRate;
  const int lines = program.picture.linesInPicture;
  return PictureFullNote(lines, secondsLeft, acquisition::RowsForWholeRecording(lines, read, total),
                         program.picture.rowStride);
}

// The decode of one input by a program that stands ready.
void DecodeInto(const DecodeOptions& options, const std::string& input, const std::string& bmpPath,
                acquisition::Program& program, platform::headless::HeadlessWindow& window,
                const std::optional<MapSetUp>& map, std::FILE* out, std::FILE* err,
                bool showProgress, DecodeResult& result) {
  const std::string name = InputName(input);
  acquisition::CheckWaveInput(program);
  if (program.run.waveInputReady == 0) {
    result.end = DecodeEnd::InputRefused;
    return;
  }
  Progress progress(program, err);
  if (showProgress && !options.quiet) window.onDispatch = [&progress] { progress.Update(); };
  switch (acquisition::DecodeWaveFile(program)) {
    case acquisition::FileRunEnd::SetUpFailed:
      result.end = DecodeEnd::ParametersRefused;
      return;
    case acquisition::FileRunEnd::InputFailed:
      result.end = DecodeEnd::InputRefused;
      return;
    case acquisition::FileRunEnd::PictureFull:
      result.end = DecodeEnd::PictureFull;
      break;
    default:
      break;
  }
  FoundSignal(program, result);
  if (options.values) {
    result.values = acquisition::CalibrationValuesText(program);
    if (!options.json) std::fprintf(out, "%s\n", result.values->c_str());
    if (program.parameters.genCalibValues == 0)
      std::fprintf(err,
                   "tolma-cli: the Peak Values are measured only with --set genCalibValues=1\n");
  }
  if (program.picture.pictureValid == 0) {
    std::fprintf(err,
                 "tolma-cli: %s: no picture line was decoded (no line sync found); "
                 "nothing written\n",
                 name.c_str());
    result.end = DecodeEnd::NoPicture;
    return;
  }
  result.lines = program.picture.linesInPicture;
  if (SameFile(bmpPath, input)) {
    std::fprintf(err,
                 "tolma-cli: %s: the picture would overwrite the recording; name another "
                 "output with -o\n",
                 name.c_str());
    result.end = DecodeEnd::OutputFailed;
    return;
  }
  if (auto code = picture::WriteBitmapFile(bmpPath, program.picture, program.bmpFileHeader)) {
    std::fprintf(err, "tolma-cli: cannot write %s: %s\n", bmpPath.c_str(), std::strerror(*code));
    result.end = DecodeEnd::OutputFailed;
    return;
  }
  result.outputs.push_back(bmpPath);
  if (options.pngOutput) {
    if (auto error = picture::WritePngFile(*options.pngOutput, program.picture)) {
      std::fprintf(err, "tolma-cli: cannot write %s: %s\n", options.pngOutput->c_str(),
                   error->c_str());
      result.end = DecodeEnd::OutputFailed;
      return;
    }
    result.outputs.push_back(*options.pngOutput);
  }
  if (options.falseColourOutput) {
    const picture::RgbPicture colour =
        enhanced::FalseColour(program.picture, program.parameters.northToSouth != 0);
    if (auto error = picture::WriteRgbPngFile(*options.falseColourOutput, colour)) {
      std::fprintf(err, "tolma-cli: cannot write %s: %s\n", options.falseColourOutput->c_str(),
                   error->c_str());
      result.end = DecodeEnd::OutputFailed;
      return;
    }
    result.outputs.push_back(*options.falseColourOutput);
  }
  if (map || options.map.chartArea) {
    if (auto failed = WriteMapOutputs(options.map, map ? &*map : nullptr, program, result, err)) {
      result.end = *failed;
      return;
    }
  }
  if (result.end == DecodeEnd::PictureFull)
    std::fprintf(err, "tolma-cli: %s: %s\n", name.c_str(), PictureFull(program).c_str());
  if (!options.quiet) {
    std::fprintf(err, "tolma-cli: %d lines of %d pixels written to %s\n",
                 program.picture.linesInPicture, program.picture.pictureWidth, bmpPath.c_str());
  }
}

// The start-up settings of the run: the block holds the whole recording
// unless --config or --set chose its size.
std::optional<config::StartupSettings> RunSettings(const Parameters& parameters,
                                                   const std::optional<InputHeader>& header,
                                                   const std::string& input, std::FILE* err) {
  config::StartupSettings settings = parameters.settings;
  if (!parameters.bitmapKBytesGiven && header) {
    settings.bitmapKBytes =
        acquisition::BlockForRecording(parameters.parameters, settings, header->Samples());
  }
  const engine::PictureGeometry g = engine::PictureGeometryOf(parameters.parameters, false);
  if (auto reason = BlockTooSmall(settings.bitmapKBytes, g)) {
    std::fprintf(err, "tolma-cli: %s: %s\n", InputName(input).c_str(), reason->c_str());
    return std::nullopt;
  }
  if (g.width != parameters.parameters.pixelsPerLine) {
    std::fprintf(err,
                 "tolma-cli: pixelsPerLine=%d is outside %d..%d: the picture is %d pixels wide\n",
                 parameters.parameters.pixelsPerLine, engine::kMinPictureWidth,
                 engine::kMaxPictureWidth, g.width);
  }
  return settings;
}

}  // namespace

DecodeResult DecodeOne(const DecodeOptions& options, const Parameters& parameters,
                       const std::string& input, const std::string& bmpPath, std::FILE* out,
                       std::FILE* err, bool showProgress) {
  DecodeResult result;
  result.input = input;
  const std::string name = InputName(input);
  Source source;
  if (const std::optional<DecodeEnd> failed = PrepareSource(options, input, source, err)) {
    result.end = *failed;
    return result;
  }
  const std::optional<InputHeader> header = ReadInputHeader(source.path);
  if (header) {
    if (auto why = NotAWaveFile(*header)) {
      // A file too short for a header is no recording in another format either.
      const bool hint = !options.resample && header->size >= acquisition::kWaveHeaderBytes;
      std::fprintf(err, "tolma-cli: %s: %s%s\n", name.c_str(), why->c_str(),
                   hint ? " -- try --resample, or tolma-cli convert" : "");
      result.end = DecodeEnd::InputRefused;
      return result;
    }
  }
  std::optional<MapSetUp> map;
  if (options.map.tleFile) {
    const double seconds =
        header ? static_cast<double>(header->Samples()) / config::kNominalSampleRate : 0;
    if (auto refused = PrepareMap(options.map, input, seconds, err, map)) {
      result.end = *refused;
      return result;
    }
  }
  const std::optional<config::StartupSettings> settings =
      RunSettings(parameters, header, input, err);
  if (!settings) {
    result.end = DecodeEnd::ParametersRefused;
    return result;
  }

  // Nothing looks at what a decode would draw: no canvas to allocate and clear.
  platform::headless::HeadlessWindow window(0, 0);
  // A WAV file of another rate or sample size gets the one message that
  // refuses it, with the way to decode it all the same.
  const bool convertible =
      !options.resample && header && !acquisition::AcceptedWaveHeader(header->header);
  window.onMessage = [convertible, &name,
                      err](const platform::headless::HeadlessWindow::Message& m) {
    std::fprintf(err, "tolma-cli: %s: %s%s\n", name.c_str(), MessageLine(m.text).c_str(),
                 convertible ? " -- try --resample, or tolma-cli convert" : "");
  };
  if (options.titles) {
    window.onTitle = [err](const std::string& t) { std::fprintf(err, "%s\n", t.c_str()); };
  }
  auto program = std::make_unique<acquisition::Program>(window, *settings);
  program->parameters = parameters.parameters;
  program->presets = parameters.presets;
  program->presetSelection = parameters.selection;
  program->enhancedDecoding = options.enhanced;
  program->enhancedDecoder.options.normalise = options.normalise;
  // The titles and messages name the input as given; the run reads source.path.
  program->run.status.waveFileName = name;
  if (source.path != name) program->run.waveInputPath = source.path;

  std::optional<TraceFile> trace;
  std::unique_ptr<TraceWriter> traceWriter;
  if (options.traceOutput) {
    trace.emplace(*options.traceOutput);
    if (const int error = trace->Open(); error != 0) {
      std::fprintf(err, "tolma-cli: cannot write the trace %s: %s\n", options.traceOutput->c_str(),
                   std::strerror(error));
      result.end = DecodeEnd::OutputFailed;
      return result;
    }
    traceWriter = std::make_unique<TraceWriter>(trace->Stream());
    program->decoder.SetTrace(traceWriter.get());
  }
  DecodeInto(options, input, bmpPath, *program, window, map, out, err, showProgress, result);
  if (trace) {
    if (const int error = trace->Finish(); error != 0) {
      std::fprintf(err, "tolma-cli: cannot write the trace %s: %s\n", options.traceOutput->c_str(),
                   std::strerror(error));
      if (result.end == DecodeEnd::EndOfRecording || result.end == DecodeEnd::PictureFull)
        result.end = DecodeEnd::OutputFailed;
    } else {
      result.outputs.push_back(*options.traceOutput);
    }
  }
  return result;
}

}  // namespace tolma::cli
