#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "config/parameter_set.h"
#include "enhanced/receiver.h"

namespace tolma::bench {

// Times an enhanced receiver over a whole recording: Reset, the samples in
// blocks of 4096 as a file run reads them, Flush; reports the lines placed
// a pass and the multiple of real time.
void RunReceiverPasses(benchmark::State& state, enhanced::Receiver& receiver,
                       const config::ParameterSet& parameters, const std::vector<float>& samples,
                       const enhanced::ReceiverOptions& options = {});

}  // namespace tolma::bench
