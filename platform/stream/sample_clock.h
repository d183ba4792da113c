#pragma once

#include <chrono>
#include <cstdint>

namespace tolma::platform::stream {

// A sound card's clock: 11025 samples a second, counted from its start. Whole
// numbers throughout, so that long runs do not drift.
inline constexpr int64_t kSamplesPerSecond = 11025;

// The first moment at which `count` samples have all arrived.
std::chrono::nanoseconds TimeOfSamples(uint64_t count);
// How many samples have arrived after `elapsed`.
uint64_t SamplesArrivedBy(std::chrono::nanoseconds elapsed);

}  // namespace tolma::platform::stream
