// The enhanced APT receiver's throughput, as multiples of real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_signals.h"
#include "enhanced/apt/apt_receiver.h"
#include "synth/apt_signal.h"

namespace tolma {
namespace {

struct Discard final : enhanced::LineSink {
  int64_t lines = 0;
  void Line(const enhanced::PlacedLine&) override { ++lines; }
};

// A 15-minute pass at 5 dB, a sound card 300 ppm fast, made once.
const std::vector<float>& FifteenMinutePass() {
  static const std::vector<float> samples = [] {
    synth::AptOptions o;
    o.lines = 15 * 60 * 2;
    o.snrDb = 5;
    o.ppm = 300;
    o.seed = 21;
    return synth::SynthesiseApt(o).samples;
  }();
  return samples;
}

// Reset, the pass in blocks of 4096 samples as a file run reads them, Flush.
void BM_EnhancedAptPass(benchmark::State& state) {
  const std::vector<float>& samples = FifteenMinutePass();
  constexpr size_t kBlock = 4096;
  enhanced::apt::AptReceiver receiver;
  Discard sink;
  int64_t done = 0;
  for (auto _ : state) {
    receiver.Reset(config::ParameterSet{}, enhanced::ReceiverOptions{});
    for (size_t i = 0; i < samples.size(); i += kBlock) {
      const auto n = static_cast<int32_t>(std::min(kBlock, samples.size() - i));
      receiver.Process(samples.data() + i, n, sink);
    }
    receiver.Flush(sink);
    done += static_cast<int64_t>(samples.size());
  }
  state.counters["lines"] =
      static_cast<double>(sink.lines) / static_cast<double>(state.iterations());
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(done) / bench::kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnhancedAptPass)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolma
