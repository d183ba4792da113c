#pragma once

#include <functional>

namespace tolma::cli {

// The number of threads for `requested` (0: one per core), never more than
// there are jobs and never fewer than one.
int PoolThreads(int requested, int jobCount);

// Runs job(0) .. job(jobCount - 1) on `threads` threads, each job once, and
// returns when all have finished. Jobs are handed out in order as threads
// become free; a job must not throw.
void RunOnPool(int jobCount, int threads, const std::function<void(int)>& job);

}  // namespace tolma::cli
