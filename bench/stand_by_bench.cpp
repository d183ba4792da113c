// What waiting costs: the stand-by start detectors on one block each, as
// multiples of real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "acquisition/convert_block.h"
#include "acquisition/program.h"
#include "bench/bench_signals.h"
#include "platform/headless/headless_window.h"

namespace tolma {
namespace {

// Which start detector to time and on which signal; fm sets the program's mode and also selects
// the fax recording instead of the APT one.
struct Detector {
  const char* name;
  bool startTone;
  bool fm;
};

constexpr Detector kDetectors[] = {
    {"subcarrier-am", false, false},
    {"start-tone-am", true, false},
    {"start-tone-fm", true, true},
};

void BM_StandByDetector(benchmark::State& state) {
  const Detector& d = kDetectors[state.range(0)];
  state.SetLabel(d.name);
  platform::headless::HeadlessWindow window;
  auto program = std::make_unique<acquisition::Program>(window, config::StartupSettings{});
  program->parameters.fmMode = d.fm ? 1 : 0;
  engine::RunStatus& run = program->run.status;
  // The mode is set before arming, and arming is done once: the detector's state then carries on
  // from block to block, as it would while waiting.
  program->decoder.ArmStandBy(d.startTone, run);

  const auto& raw = d.fm ? bench::WefaxBlocks() : bench::AptBlocks();
  // Conversion to float happens here, ahead of the timed loop, so that the detector alone is
  // measured.
  std::vector<std::vector<float>> blocks;
  for (const auto& r : raw) {
    blocks.emplace_back(engine::kBlockSamples);
    acquisition::ConvertBlock(r.data(), 2, run.sampleScale, blocks.back().data());
  }
  size_t next = 0;
  int64_t samples = 0;
  for (auto _ : state) {
    const float* block = blocks[next].data();
    // The blocks are used in a ring: after the last one the index returns to 0, however many
    // iterations the library chooses to run.
    next = (next + 1) % blocks.size();
    const uint16_t start = d.startTone ? program->decoder.StartToneDetector(block, run)
                                       : program->decoder.SubcarrierStartDetector(block, run);
    // The result is not used otherwise, so this keeps the optimiser from removing the work that is
    // being timed.
    benchmark::DoNotOptimize(start);
    samples += engine::kBlockSamples;
  }
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(samples) / bench::kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StandByDetector)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->DenseRange(0, std::size(kDetectors) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolma
