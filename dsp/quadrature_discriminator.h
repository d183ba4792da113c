#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

#include "dsp/delay_line.h"

namespace tolma::dsp {

// The coefficients of a quadrature FM discriminator.
struct QuadratureDiscriminatorDesign {
  double centreHz = 0;               // mixing frequency: a tone here reads as centreHz
  double sampleRate = 0;             // of the input, Hz
  int decimation = 1;                // input samples per output, >= 1
  std::vector<float> channelTaps;    // low pass at the input rate, odd and symmetric
  std::vector<float> smoothingTaps;  // low pass at the output rate, over the lag product
};

// What a discriminator is asked for: tones within halfBandwidthHz of
// centreHz whose frequency changes no faster than smoothingHz.
struct QuadratureDiscriminatorParams {
  double centreHz = 0;
  double halfBandwidthHz = 0;  // in (0, sampleRate / 2 / decimation]
  double smoothingHz = 0;      // in (0, sampleRate / 2 / decimation]
  double sampleRate = 0;       // of the input, Hz, > 0
  int decimation = 1;          // input samples per output, >= 1
};

// std::invalid_argument for parameters outside those ranges.
QuadratureDiscriminatorDesign DesignQuadratureDiscriminator(
    const QuadratureDiscriminatorParams& params);

// Real samples in, instantaneous frequency out: the input is mixed down to
// complex baseband at the centre, low-passed to the channel and decimated;
// the product of each baseband sample with the conjugate of the one before
// turns the phase step into an angle, and that product is smoothed before
// its angle is taken. Smoothing the product, not the angle, weights each
// step by the signal's power, so a fade or a noise click (where the phase
// jumps by a turn) moves the output far less than it would after the angle.
class QuadratureDiscriminator {
 public:
  explicit QuadratureDiscriminator(QuadratureDiscriminatorDesign design);

  void Reset();
  // Takes one input sample; every decimation-th call writes the frequency
  // in Hz to hz and returns true.
  bool Step(float x, float& hz);
  // Steps over a block and returns how many frequencies it wrote to hz,
  // which must hold in.size() / decimation + 1.
  size_t Process(std::span<const float> in, std::span<float> hz);
  // Power of the smoothed lag product behind the last output, in squared
  // input units: about the square of the tone's amplitude / 4, 0 in silence.
  float Power() const { return power_; }
  int Decimation() const { return design_.decimation; }
  // An output written at input sample n describes the signal at input time
  // n - Delay().
  double Delay() const;

 private:
  std::complex<float> NextProduct(std::complex<float> banded);

  QuadratureDiscriminatorDesign design_;
  // The channel as a complex band pass at the centre, for the older half of
  // the window and its middle.
  std::vector<float> channelI_, channelQ_;
  std::vector<float> smoothingTaps_;  // in window order
  DelayLine<float> input_, productI_, productQ_;
  std::complex<float> lagRotation_;  // e^(-j 2 pi centre decimation / rate)
  int phase_ = 0;                    // input samples since the last output
  std::complex<float> previous_{0, 0};
  float power_ = 0;
};

}  // namespace tolma::dsp
