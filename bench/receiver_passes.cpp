/*
 * Runs a receiver over one whole recording per benchmark iteration and turns the totals into
 * counters.
 */
#include "bench/receiver_passes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/bench_signals.h"

namespace tolma::bench {
namespace {

struct Discard final : enhanced::LineSink {
  int64_t lines = 0;
  void Line(const enhanced::PlacedLine&) override { ++lines; }
};

}  // namespace

void RunReceiverPasses(benchmark::State& state, enhanced::Receiver& receiver,
                       const config::ParameterSet& parameters, const std::vector<float>& samples,
                       const enhanced::ReceiverOptions& options) {
  constexpr size_t kBlock = 4096;
  Discard sink;
  int64_t done = 0;
  for (auto _ : state) {
    // Reset and Flush stand inside the timed loop, so their cost counts as part of a pass.
    receiver.Reset(parameters, options);
    for (size_t i = 0; i < samples.size(); i += kBlock) {
      // The last block may be shorter: 10000 samples go in as 4096, 4096 and 1808.
      const auto n = static_cast<int32_t>(std::min(kBlock, samples.size() - i));
      receiver.Process(samples.data() + i, n, sink);
    }
    receiver.Flush(sink);
    done += static_cast<int64_t>(samples.size());
  }
  // The sink counts on through all iterations, so the total is divided to give one pass.
  state.counters["lines"] =
      static_cast<double>(sink.lines) / static_cast<double>(state.iterations());
  // Seconds of audio over the measured time: 900 s of samples handled in 3 s give 300.
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(done) / kRate, benchmark::Counter::kIsRate);
}

}  // namespace tolma::bench
