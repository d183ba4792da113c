#include "cli/decode_one.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "acquisition/file_run.h"
#include "acquisition/picture_block.h"
#include "acquisition/program.h"
#include "acquisition/signal_found.h"
#include "acquisition/values_text.h"
#include "acquisition/wave_file.h"
#include "cli/automatic_fax.h"
#include "cli/convert_command.h"
#include "cli/map_outputs.h"
#include "cli/message_line.h"
#include "cli/output_checks.h"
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

// Prints progress in steps of ten percent of the blocks read.
class Progress {
 public:
  // Keeps a reference and a stream it does not own; both must outlive this object.
  Progress(const acquisition::Program& program, std::FILE* err) : program_(program), err_(err) {}
  void Update() {
    const engine::RunStatus& s = program_.run.status;
    const int32_t blocks = s.BlocksInFile();
    // Guards the division below when the number of blocks is not known or is zero.
    if (blocks <= 0) return;
    // The block in hand counts as read, hence the plus 1; 100LL makes the product 64 bits wide so
    // that long recordings cannot overflow it.
    const int percent = static_cast<int>((s.runCount + 1) * 100LL / blocks);
    // Compares tens, not percentages. With 200 blocks, runCount 24 gives 12% and is printed
    // because 1 exceeds 0; 13% to 19% stay silent, and the next line comes at 20%.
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

// The file the run reads for one input: the input opened once, or the
// converted input held in memory (the file run seeks and sizes it).
struct Source {
  OpenedInput opened;
  conversion::InMemoryWave converted;
  std::string path;
};

// One decode: what it reads and writes, where it prints, how it ended.
struct DecodeJob {
  const DecodeOptions& options;
  std::string input;
  std::string name;  // the input as messages name it
  std::string bmpPath;
  DecodeStreams streams;
  DecodeResult result;
};

void Say(const DecodeJob& job, const std::string& text) {
  std::fprintf(job.streams.err, "tolma-cli: %s\n", text.c_str());
}

// Every file the decode writes, in the order written.
std::vector<NamedOutput> Outputs(const DecodeJob& job) {
  const DecodeOptions& o = job.options;
  std::vector<NamedOutput> outputs{{"the picture", job.bmpPath}};
  if (o.pngOutput) outputs.push_back({"--png", *o.pngOutput});
  if (o.falseColourOutput) outputs.push_back({"--false-colour", *o.falseColourOutput});
  if (o.traceOutput) outputs.push_back({"--trace", *o.traceOutput});
  return outputs;
}

// The recording and the configuration files: none of them may be written.
std::vector<NamedInput> Inputs(const DecodeJob& job, const Source& source) {
  std::vector<NamedInput> inputs{{job.name, source.opened.Identity()}};
  for (const ParameterChange& c : job.options.changes) {
    if (c.kind == ParameterChange::Kind::Config) inputs.push_back({c.text, std::nullopt});
  }
  return inputs;
}

// Refuses outputs that clash or cannot be written, before anything is decoded.
bool OutputsReady(DecodeJob& job, const Source& source) {
  const std::vector<NamedOutput> outputs = Outputs(job);
  if (auto clash = OutputClash(outputs, Inputs(job, source))) {
    std::fprintf(job.streams.err, "tolma-cli decode: %s; nothing written\n", clash->c_str());
    job.result.end = DecodeEnd::OutputsRefused;
    return false;
  }
  if (auto why = UnwritableOutput(outputs)) {
    Say(job, *why);
    job.result.end = DecodeEnd::OutputFailed;
    return false;
  }
  return true;
}

// Makes the source ready; false, once err has said why, when it cannot be.
bool PrepareSource(DecodeJob& job, Source& source) {
  if (const std::string error = source.opened.Open(job.input); !error.empty()) {
    Say(job, error);
    job.result.end = DecodeEnd::InputRefused;
    return false;
  }
  source.path = source.opened.Path();
  if (!job.options.resample) return true;
  const conversion::ConversionResult r = source.converted.Convert(source.path, {});
  if (r.failure != conversion::ConversionFailure::None) {
    Say(job, job.name + ": " + r.message);
    switch (r.failure) {
      case conversion::ConversionFailure::Channel:
        job.result.end = DecodeEnd::ParametersRefused;
        break;
      case conversion::ConversionFailure::Output:
        job.result.end = DecodeEnd::OutputFailed;
        break;
      default:
        job.result.end = DecodeEnd::InputRefused;
    }
    return false;
  }
  if (const std::string warning = ClippingWarning(r); !warning.empty())
    Say(job, job.name + ": " + warning);
  source.path = source.converted.Path();
  return true;
}

// The first bytes of the input and its size in bytes, enough to judge the format and length before
// a program is built.
struct InputHeader {
  acquisition::WaveHeader header{};
  int64_t size = 0;
  int64_t Samples() const {
    const uint16_t bytes = acquisition::HeaderBlockAlignment(header);
    // An alignment of 0 would divide by zero, and a file shorter than its header would count
    // negative, so both give 0 samples. With 2 bytes a sample, 2000 bytes past the header make
    // 1000.
    return bytes == 0 ? 0 : std::max<int64_t>(0, size - acquisition::kWaveHeaderBytes) / bytes;
  }
};

// None when the file cannot be opened: the file run names the error then.
std::optional<InputHeader> ReadInputHeader(const std::string& path) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::Read) != 0) return std::nullopt;
  InputHeader h;
  // A negative size is taken as 0, which NotAWaveFile then reports as too short.
  h.size = std::max<int64_t>(0, file.Size());
  // Only a negative result is a failure: a short file reads fewer bytes, and the rest of the
  // header stays zero.
  if (file.Read(h.header.data(), h.header.size()) < 0) return std::nullopt;
  return h;
}

// The file run takes any file whose rate and sample width fit; one that it
// refuses and that does not even look like a WAV file is told so.
std::optional<std::string> NotAWaveFile(const InputHeader& h) {
  // The size comes first, because the header of a shorter file is only partly filled and says
  // nothing reliable.
  if (h.size < acquisition::kWaveHeaderBytes)
    return "not a WAV file: " + std::to_string(h.size) + " bytes are too few for a WAV header";
  // A WAV file of the wrong rate or sample size passes here by its signature; the file run then
  // refuses it with a more exact message.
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
  result.fax = found.fax;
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

// Runs the file run of a program that stands ready; false when it made no
// picture to write (err said why).
bool DecodePicture(DecodeJob& job, acquisition::Program& program,
                   platform::headless::HeadlessWindow& window) {
  const DecodeOptions& options = job.options;
  DecodeResult& result = job.result;
  acquisition::CheckWaveInput(program);
  if (program.run.waveInputReady == 0) {
    result.end = DecodeEnd::InputRefused;
    return false;
  }
  Progress progress(program, job.streams.err);
  if (job.streams.showProgress && !options.quiet) {
    window.onDispatch = [&progress] { progress.Update(); };
  }
  switch (acquisition::DecodeWaveFile(program)) {
    case acquisition::FileRunEnd::SetUpFailed:
      result.end = DecodeEnd::ParametersRefused;
      return false;
    case acquisition::FileRunEnd::InputFailed:
      result.end = DecodeEnd::InputRefused;
      return false;
    case acquisition::FileRunEnd::PictureFull:
      result.end = DecodeEnd::PictureFull;
      break;
    default:
      break;
  }
  FoundSignal(program, result);
  if (options.values) {
    result.values = acquisition::CalibrationValuesText(program);
    if (!options.json) std::fprintf(job.streams.out, "%s\n", result.values->c_str());
    if (program.parameters.genCalibValues == 0)
      Say(job, "the Peak Values are measured only with --set genCalibValues=1");
  }
  if (program.picture.pictureValid == 0) {
    Say(job, job.name + ": no picture line was decoded (" +
                 (options.automatic ? "no fax phasing found" : "no line sync found") +
                 "); nothing written");
    result.end = DecodeEnd::NoPicture;
    return false;
  }
  result.lines = program.picture.linesInPicture;
  return true;
}

std::optional<std::string> Reason(std::optional<int> error) {
  if (!error) return std::nullopt;
  return std::strerror(*error);
}

// The picture's files in turn (BMP, PNG, false colour); the first that
// fails ends the decode.
bool WritePictures(DecodeJob& job, acquisition::Program& program) {
  const DecodeOptions& options = job.options;
  using Write = std::function<std::optional<std::string>(const std::string&)>;
  const std::pair<std::optional<std::string>, Write> writers[] = {
      {job.bmpPath,
       [&program](const std::string& path) {
         return Reason(picture::WriteBitmapFile(path, program.picture, program.bmpFileHeader));
       }},
      {options.pngOutput,
       [&program](const std::string& path) {
         return picture::WritePngFile(path, program.picture);
       }},
      {options.falseColourOutput,
       [&program](const std::string& path) {
         const bool northToSouth = program.parameters.northToSouth != 0;
         return picture::WriteRgbPngFile(path,
                                         enhanced::FalseColour(program.picture, northToSouth));
       }},
  };
  for (const auto& [path, write] : writers) {
    if (!path) continue;
    if (const std::optional<std::string> error = write(*path)) {
      Say(job, "cannot write " + *path + ": " + *error);
      job.result.end = DecodeEnd::OutputFailed;
      return false;
    }
    job.result.outputs.push_back(*path);
  }
  return true;
}

// The decode of one input by a program that stands ready.
void DecodeInto(DecodeJob& job, acquisition::Program& program,
                platform::headless::HeadlessWindow& window, const std::optional<MapSetUp>& map) {
  if (!DecodePicture(job, program, window) || !WritePictures(job, program)) return;
  if (map || job.options.map.chartArea) {
    if (auto failed = WriteMapOutputs(job.options.map, map ? &*map : nullptr, program, job.result,
                                      job.streams.err)) {
      job.result.end = *failed;
      return;
    }
  }
  if (job.result.end == DecodeEnd::PictureFull) Say(job, job.name + ": " + PictureFull(program));
  if (!job.options.quiet) {
    std::fprintf(job.streams.err, "tolma-cli: %d lines of %d pixels written to %s\n",
                 program.picture.linesInPicture, program.picture.pictureWidth, job.bmpPath.c_str());
  }
}

// The start-up settings of the run: the block holds the whole recording
// unless --config or --set chose its size.
std::optional<config::StartupSettings> RunSettings(const DecodeJob& job,
                                                   const Parameters& parameters,
                                                   const std::optional<InputHeader>& header) {
  config::StartupSettings settings = parameters.settings;
  if (!parameters.bitmapKBytesGiven && header) {
    settings.bitmapKBytes =
        acquisition::BlockForRecording(parameters.parameters, settings, header->Samples());
  }
  const engine::PictureGeometry g = engine::PictureGeometryOf(parameters.parameters, false);
  if (auto reason = BlockTooSmall(settings.bitmapKBytes, g)) {
    Say(job, job.name + ": " + *reason);
    return std::nullopt;
  }
  if (g.width != parameters.parameters.pixelsPerLine) {
    Say(job, "pixelsPerLine=" + std::to_string(parameters.parameters.pixelsPerLine) +
                 " is outside " + std::to_string(engine::kMinPictureWidth) + ".." +
                 std::to_string(engine::kMaxPictureWidth) + ": the picture is " +
                 std::to_string(g.width) + " pixels wide");
  }
  return settings;
}

// A file that does not even look like a WAV file is refused here, with the
// way to decode it all the same where there is one.
bool HeaderAccepted(DecodeJob& job, const std::optional<InputHeader>& header) {
  if (!header) return true;
  const std::optional<std::string> why = NotAWaveFile(*header);
  if (!why) return true;
  // A file too short for a header is no recording in another format either.
  const bool hint = !job.options.resample && header->size >= acquisition::kWaveHeaderBytes;
  Say(job, job.name + ": " + *why + (hint ? " -- try --resample, or tolma-cli convert" : ""));
  job.result.end = DecodeEnd::InputRefused;
  return false;
}

// The run's messages on err, naming the input; its titles too with --titles.
void ShowTextsOn(const DecodeJob& job, const std::optional<InputHeader>& header,
                 platform::headless::HeadlessWindow& window) {
  // A WAV file of another rate or sample size gets the one message that
  // refuses it, with the way to decode it all the same.
  const bool convertible =
      !job.options.resample && header && !acquisition::AcceptedWaveHeader(header->header);
  window.onMessage = [convertible, &job](const platform::headless::HeadlessWindow::Message& m) {
    Say(job, job.name + ": " + MessageLine(m.text) +
                 (convertible ? " -- try --resample, or tolma-cli convert" : ""));
  };
  if (job.options.titles) {
    std::FILE* err = job.streams.err;
    window.onTitle = [err](const std::string& t) { std::fprintf(err, "%s\n", t.c_str()); };
  }
}

// --trace: the file and what writes the line synchroniser's events into it.
struct TraceOutput {
  std::optional<TraceFile> file;
  std::unique_ptr<TraceWriter> writer;
};

bool OpenTrace(DecodeJob& job, acquisition::Program& program, TraceOutput& trace) {
  if (!job.options.traceOutput) return true;
  trace.file.emplace(*job.options.traceOutput);
  if (const int error = trace.file->Open(); error != 0) {
    Say(job, "cannot write the trace " + *job.options.traceOutput + ": " + std::strerror(error));
    job.result.end = DecodeEnd::OutputFailed;
    return false;
  }
  trace.writer = std::make_unique<TraceWriter>(trace.file->Stream());
  program.decoder.SetTrace(trace.writer.get());
  return true;
}

void FinishTrace(DecodeJob& job, TraceOutput& trace) {
  if (!trace.file) return;
  if (const int error = trace.file->Finish(); error != 0) {
    Say(job, "cannot write the trace " + *job.options.traceOutput + ": " + std::strerror(error));
    if (job.result.end == DecodeEnd::EndOfRecording || job.result.end == DecodeEnd::PictureFull)
      job.result.end = DecodeEnd::OutputFailed;
  } else {
    job.result.outputs.push_back(*job.options.traceOutput);
  }
}

}  // namespace

DecodeResult DecodeOne(const DecodeOptions& options, const Parameters& given,
                       const std::string& input, const std::string& bmpPath,
                       const DecodeStreams& streams) {
  DecodeJob job{options, input, InputName(input), bmpPath, streams, {}};
  job.result.input = input;
  Source source;
  if (!PrepareSource(job, source) || !OutputsReady(job, source)) return job.result;
  const std::optional<InputHeader> header = ReadInputHeader(source.path);
  if (!HeaderAccepted(job, header)) return job.result;
  const Parameters parameters = options.automatic ? AutomaticFax(options, given) : given;
  if (options.automatic && header && acquisition::AcceptedWaveHeader(header->header) &&
      !HoldsFax(source.path, parameters)) {
    Say(job, job.name + ": " + kNoFaxPhasing);
    job.result.end = DecodeEnd::NoPicture;
    return job.result;
  }
  std::optional<MapSetUp> map;
  if (auto refused = MapFitsSignal(options.map, parameters.parameters.fmMode != 0, streams.err)) {
    job.result.end = *refused;
    return job.result;
  }
  if (options.map.tleFile) {
    const double seconds =
        header ? static_cast<double>(header->Samples()) / config::kNominalSampleRate : 0;
    if (auto refused = PrepareMap(options.map, input, seconds, streams.err, map)) {
      job.result.end = *refused;
      return job.result;
    }
  }
  const std::optional<config::StartupSettings> settings = RunSettings(job, parameters, header);
  if (!settings) {
    job.result.end = DecodeEnd::ParametersRefused;
    return job.result;
  }
  // Nothing looks at what a decode would draw: no canvas to allocate and clear.
  platform::headless::HeadlessWindow window(0, 0);
  ShowTextsOn(job, header, window);
  auto program = std::make_unique<acquisition::Program>(window, *settings);
  program->parameters = parameters.parameters;
  program->presets = parameters.presets;
  program->presetSelection = parameters.selection;
  program->enhancedDecoding = options.enhanced;
  program->enhancedDecoder.options.normalise = options.normalise;
  program->automaticFax = options.automatic;
  program->automaticWidth = !SetsByName(options.changes, "pixelsPerLine");
  // The titles and messages name the input as given; the run reads source.path.
  program->run.status.waveFileName = job.name;
  if (source.path != job.name) program->run.waveInputPath = source.path;

  TraceOutput trace;
  if (!OpenTrace(job, *program, trace)) return job.result;
  DecodeInto(job, *program, window, map);
  FinishTrace(job, trace);
  return job.result;
}

}  // namespace tolma::cli
