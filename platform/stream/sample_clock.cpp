/*
 * Converts between sample counts and elapsed time, splitting off whole seconds first so that the
 * products stay small.
 */
#include "platform/stream/sample_clock.h"

namespace tolma::platform::stream {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::chrono::nanoseconds TimeOfSamples(uint64_t count) {
  const auto seconds = static_cast<int64_t>(count / kSamplesPerSecond);
  const auto rest = static_cast<int64_t>(count % kSamplesPerSecond);
  // Rounds up so that SamplesArrivedBy of the result gives count again: one sample takes 90702.9
  // ns, returned as 90703, while 90702 ns still counts as 0 samples.
  return std::chrono::seconds(seconds) +
         std::chrono::nanoseconds((rest * kNanosecondsPerSecond + kSamplesPerSecond - 1) /
                                  kSamplesPerSecond);
}

uint64_t SamplesArrivedBy(std::chrono::nanoseconds elapsed) {
  const int64_t ns = elapsed.count();
  if (ns <= 0) return 0;
  const int64_t seconds = ns / kNanosecondsPerSecond;
  const int64_t rest = ns % kNanosecondsPerSecond;
  return static_cast<uint64_t>(seconds * kSamplesPerSecond +
                               rest * kSamplesPerSecond / kNanosecondsPerSecond);
}

}  // namespace tolma::platform::stream
