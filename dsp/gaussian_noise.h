#pragma once

#include <cstdint>
#include <span>

namespace tolma::dsp {

// Standard normal (and uniform) numbers from a PCG32 generator through Box-Muller. Written
// here because the standard library's distributions differ between library
// implementations; this sequence depends on the seed alone.
class GaussianNoise {
 public:
  explicit GaussianNoise(uint64_t seed);

  double Next();
  // Uniform in (0, 1], never 0, so its logarithm is finite.
  double NextUniform();

 private:
  uint32_t NextWord();

  uint64_t state_ = 0;
  double spare_ = 0;
  bool haveSpare_ = false;
};

// Mean square of the samples; 0 for none.
double MeanPower(std::span<const float> samples);

// Adds white Gaussian noise whose power is signalPower / 10^(snrDb / 10).
void AddWhiteNoise(std::span<float> samples, double signalPower, double snrDb, uint64_t seed);

}  // namespace tolma::dsp
