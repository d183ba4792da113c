// The enhanced fax receiver's throughput, as multiples of real time.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_signals.h"
#include "bench/receiver_passes.h"
#include "enhanced/fax/fax_receiver.h"
#include "synth/wefax_signal.h"

namespace tolma {
namespace {

// 15 minutes of 120 LPM fax at 5 dB in band, a sound card 200 ppm fast, made once.
const std::vector<float>& FifteenMinuteFax() {
  static const std::vector<float> samples = [] {
    synth::WefaxOptions o;
    o.phasing = synth::WefaxPhasing::Bw;
    o.lineMark = synth::WefaxLineMark::Bw;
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

void BM_EnhancedFax(benchmark::State& state) {
  enhanced::fax::FaxReceiver receiver;
  bench::RunReceiverPasses(state, receiver, FaxParameters(), FifteenMinuteFax());
}
BENCHMARK(BM_EnhancedFax)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolma
