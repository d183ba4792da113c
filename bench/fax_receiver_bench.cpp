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

// The same as stations send it, with half a minute of phasing; and 15
// minutes of band noise, through which the automatic mode searches for
// phasing all the time.
const std::vector<float>& FifteenMinuteFaxAsSent(bool noiseOnly) {
  static const auto make = [](bool noise) {
    synth::WefaxOptions o;
    o.lines = noise ? 1 : 15 * 60 * 2;
    o.phasingLines = 60;
    o.leadSeconds = noise ? 15 * 60 : 2;
    o.hf.snrBandDb = 5;
    o.ppm = 200;
    o.seed = 22;
    std::vector<float> samples = synth::SynthesiseWefax(o).samples;
    if (noise) samples.resize(static_cast<size_t>(15 * 60 * bench::kRate));
    return samples;
  };
  static const std::vector<float> broadcast = make(false);
  static const std::vector<float> noise = make(true);
  return noiseOnly ? noise : broadcast;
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

void BM_AutomaticFax(benchmark::State& state) {
  enhanced::fax::FaxReceiver receiver;
  enhanced::ReceiverOptions options;
  options.automatic = true;
  bench::RunReceiverPasses(state, receiver, FaxParameters(),
                           FifteenMinuteFaxAsSent(state.range(0) != 0), options);
}
// 0: a broadcast; 1: band noise.
BENCHMARK(BM_AutomaticFax)
    ->Arg(0)
    ->Arg(1)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolma
