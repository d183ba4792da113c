#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "dsp/fir_filter.h"
#include "dsp/gaussian_noise.h"

namespace tolma::dsp {

// The tap gain of one fading path: complex Gaussian noise of mean power 1
// whose power spectrum is a Gaussian, so its envelope is Rayleigh distributed
// and its phase uniform. White noise is shaped at a low update rate (32 times
// the spread) and interpolated linearly to the sample rate.
struct RayleighFaderDesign {
  std::vector<float> taps;      // Gaussian shaping filter at the update rate, sum of squares 1
  double updatesPerSample = 0;  // update rate / sample rate
};

// dopplerSpreadHz is twice the standard deviation of the Doppler spectrum
// (the usual measure of HF channel models), > 0 and below sampleRate / 64;
// otherwise std::invalid_argument.
RayleighFaderDesign DesignRayleighFader(double dopplerSpreadHz, double sampleRate);

class RayleighFader {
 public:
  RayleighFader(const RayleighFaderDesign& design, uint64_t seed);

  // Back to the start of the sequence the seed gives, already in its steady
  // state (the shaping filter filled), so the first sample fades like any other.
  void Reset();
  std::complex<float> Step();

 private:
  std::complex<float> NextUpdate();

  ComplexFirFilter filter_;
  double updatesPerSample_;
  uint64_t seed_;
  GaussianNoise noise_;
  std::complex<float> previous_;
  std::complex<float> next_;
  double fraction_ = 0;  // position between previous_ and next_, [0, 1)
};

}  // namespace tolma::dsp
