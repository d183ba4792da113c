// Decoder throughput, as multiples of real time (11025 samples a second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "acquisition/convert_block.h"
#include "acquisition/file_run.h"
#include "acquisition/program.h"
#include "acquisition/wave_file.h"
#include "bench/bench_signals.h"
#include "picture/bmp_file.h"
#include "platform/headless/headless_window.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"

namespace tolma {
namespace {

using bench::AptBlocks;
using bench::kRate;
using bench::WefaxBlocks;

// One row of the decoder benchmark: the values are copied into the program's parameters, and fm
// also picks which recording is decoded.
struct Mode {
  const char* name;
  bool fm;
  int16_t lockMode, syncDemod, pictureMode, faxSyncMode, pixelsPerLine;
};

// The benchmark's argument is an index into this table, and its range follows the table's size, so
// a new row is measured without further changes.
constexpr Mode kModes[] = {
    {"am-envelope-grey", false, 0, 0, 0, 0, 1000},
    {"am-lock-2080", false, 1, 0, 0, 0, 2080},
    {"am-synchronous-lock2", false, 2, 1, 0, 0, 1000},
    {"am-magnitude-colour", false, 1, 2, 3, 0, 1000},
    {"am-envelope-1bit", false, 0, 0, 4, 0, 1000},
    {"am-envelope-4bit", false, 0, 0, 8, 0, 1000},
    {"fm-faxsync1-1810", true, 0, 0, 0, 1, 1810},
    {"fm-faxsync2-1810", true, 0, 0, 0, 2, 1810},
};

// ProcessBlock over a whole recording, after the set-up of each run.
void BM_ProcessBlock(benchmark::State& state) {
  const Mode& mode = kModes[state.range(0)];
  state.SetLabel(mode.name);
  const auto& blocks = mode.fm ? WefaxBlocks() : AptBlocks();
  platform::headless::HeadlessWindow window;
  config::StartupSettings settings;
  settings.bitmapKBytes = 8192;
  auto program = std::make_unique<acquisition::Program>(window, settings);
  config::ParameterSet& p = program->parameters;
  p.fmMode = mode.fm ? 1 : 0;
  p.lockMode = mode.lockMode;
  p.syncDemod = mode.syncDemod;
  p.pictureMode = mode.pictureMode;
  p.faxSyncMode = mode.faxSyncMode;
  p.pixelsPerLine = mode.pixelsPerLine;
  std::vector<float> hfData(engine::kBlockSamples);
  int64_t samples = 0;
  // Decoder and status outlive the iterations, so each pass has to open with SetUp and close with
  // FinishPicture. Both are inside the timed loop, while building the program and the recording is
  // not.
  for (auto _ : state) {
    engine::RunStatus& status = program->run.status;
    program->decoder.SetUp(status);
    for (const auto& raw : blocks) {
      acquisition::ConvertBlock(raw.data(), 2, status.sampleScale, hfData.data());
      // A nonzero result ends this pass; FinishPicture still follows.
      if (program->decoder.ProcessBlock(hfData.data(), status) != 0) break;
    }
    program->decoder.FinishPicture();
    samples += static_cast<int64_t>(blocks.size()) * engine::kBlockSamples;
  }
  // Samples over kRate are seconds of signal, and kIsRate divides them by the time spent: 1102500
  // samples are 100 seconds, which decoded in half a second give 200.
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(samples) / kRate, benchmark::Counter::kIsRate);
}
// DenseRange includes both ends, hence the minus 1: eight modes give the arguments 0 to 7.
BENCHMARK(BM_ProcessBlock)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->DenseRange(0, std::size(kModes) - 1)
    ->Unit(benchmark::kMillisecond);

// A 15-minute pass from WAV file to BMP file, as tolma-cli decode does it.
void BM_FifteenMinutePassToBmp(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "tolma-bench";
  std::filesystem::create_directories(dir);
  const std::string wav = (dir / "pass-15min.wav").string();
  const std::string bmp = (dir / "pass-15min.bmp").string();
  synth::AptOptions o;
  // At two lines a second, 1800 lines last 900 seconds, the figure the counter below uses. Lead
  // and tail are zero so that nothing is added to that length.
  o.lines = 1800;
  o.snrDb = 25;
  o.leadSeconds = 0;
  o.tailSeconds = 0;
  const std::vector<uint8_t> bytes = *synth::EncodeWave(synth::SynthesiseApt(o).samples, 16);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the first iteration reads it.
  std::ofstream(wav, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  config::StartupSettings settings;
  settings.bitmapKBytes = 4096;
  for (auto _ : state) {
    // Window and program are new in each iteration, so their construction counts towards the
    // measured time too.
    platform::headless::HeadlessWindow window;
    auto program = std::make_unique<acquisition::Program>(window, settings);
    // CheckWaveInput comes after the file name is set and before the decode, the same order as in
    // the command line's run.
    program->run.status.waveFileName = wav;
    acquisition::CheckWaveInput(*program);
    acquisition::DecodeWaveFile(*program);
    picture::WriteBitmapFile(bmp, program->picture, program->bmpFileHeader);
  }
  state.counters["xRealTime"] = benchmark::Counter(900.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
// With UseRealTime the rate is taken from wall-clock time, so waiting for the disk is included.
BENCHMARK(BM_FifteenMinutePassToBmp)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tolma

BENCHMARK_MAIN();
