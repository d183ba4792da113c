#pragma once

#include <cstdint>
#include <optional>

#include "acquisition/program.h"

namespace tolma::acquisition {

// What the decoder of the last run found of the signal: the run's sample of
// the first line sync and the sample clock's error that the lock measured
// ((the period measured / nominal - 1) x 1e6). Neither before a line sync,
// and no clock error from a decoder that did not lock: nothing was measured.
struct SignalFound {
  std::optional<int64_t> firstSyncSample;
  std::optional<double> clockErrorPpm;
};

// From the enhanced receiver after an enhanced run, else from the exact decoder.
SignalFound FoundSignal(const Program& program);

}  // namespace tolma::acquisition
