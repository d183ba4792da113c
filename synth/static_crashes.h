#pragma once

#include <cstdint>
#include <span>

namespace tolma::synth {

// Static crashes of distant lightning: bursts of white noise at random
// (Poisson) times, rising within 1 ms and dying away with a time constant
// drawn between 5 and 40 ms. peakPower is a crash's power at its top.
void AddStaticCrashes(std::span<float> samples, double sampleRate, double perMinute,
                      double peakPower, uint64_t seed);

}  // namespace tolma::synth
