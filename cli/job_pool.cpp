/*
 * Shares numbered jobs among threads through one atomic counter.
 */
#include "cli/job_pool.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tolma::cli {

int PoolThreads(int requested, int jobCount) {
  int threads = requested;
  // hardware_concurrency may return 0 when the count is unknown; the max below turns that into 1.
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, std::min(threads, jobCount));
}

void RunOnPool(int jobCount, int threads, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  auto worker = [&] {
    // The atomic increment gives each index to one worker.
    for (int i = next++; i < jobCount; i = next++) job(i);
  };
  if (threads <= 1) {
    worker();
    return;
  }
  // The jthreads join when `pool` is destroyed, which makes the return wait.
  std::vector<std::jthread> pool;
  pool.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
}

}  // namespace tolma::cli
