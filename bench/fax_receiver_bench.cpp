// The enhanced fax receiver's throughput, as multiples of real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_signals.h"
#include "enhanced/fax/fax_receiver.h"
#include "synth/wefax_signal.h"

namespace tolma {
namespace {

struct Discard final : enhanced::LineSink {
  int64_t lines = 0;
  void Line(const enhanced::PlacedLine&) override { ++lines; }
};

// 15 minutes of 120 LPM fax at 5 dB in band, a sound card 200 ppm fast, made once.
const std::vector<float>& FifteenMinuteFax() {
  static const std::vector<float> samples = [] {
    synth::WefaxOptions o;
    o.lines = 15 * 60 * 2;
    o.hf.snrBandDb = 5;
    o.ppm = 200;
    o.seed = 21;
    return synth::SynthesiseWefax(o).samples;
  }();
  return samples;
}

config::ParameterSet FaxParameters() {
  config::ParameterSet p;
  p.fmMode = 1;
  p.faxSyncMode = 1;
  p.pixelsPerLine = 1810;
  return p;
}

// Reset, the recording in blocks of 4096 samples as a file run reads them, Flush.
void BM_EnhancedFax(benchmark::State& state) {
  const std::vector<float>& samples = FifteenMinuteFax();
  constexpr size_t kBlock = 4096;
  enhanced::fax::FaxReceiver receiver;
  Discard sink;
  int64_t done = 0;
  for (auto _ : state) {
    receiver.Reset(FaxParameters(), enhanced::ReceiverOptions{});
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
BENCHMARK(BM_EnhancedFax)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolma
