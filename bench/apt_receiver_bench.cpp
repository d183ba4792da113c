// The enhanced APT receiver's throughput, as multiples of real time.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_signals.h"
#include "bench/receiver_passes.h"
#include "enhanced/apt/apt_receiver.h"
#include "synth/apt_signal.h"

namespace tolma {
namespace {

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

void BM_EnhancedAptPass(benchmark::State& state) {
  enhanced::apt::AptReceiver receiver;
  bench::RunReceiverPasses(state, receiver, config::ParameterSet{}, FifteenMinutePass());
}
BENCHMARK(BM_EnhancedAptPass)
    ->ComputeStatistics("min", bench::Least)
    ->ComputeStatistics("max", bench::Most)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolma
