#pragma once

#include <complex>
#include <span>
#include <vector>

#include "dsp/delay_line.h"

namespace tolma::dsp {

// Windowed-sinc designs with a Blackman window (stop band about -74 dB).
// tapCount must be odd and positive, frequencies in Hz with
// 0 <= cutoff, low < high <= sampleRate / 2; otherwise std::invalid_argument.

// Gain exactly 1 at 0 Hz (the taps sum to 1); -6 dB at cutoffHz.
std::vector<float> DesignLowPass(double cutoffHz, double sampleRate, int tapCount);

// Gain exactly 1 at the centre (lowHz + highHz) / 2; -6 dB at lowHz and highHz.
std::vector<float> DesignBandPass(double lowHz, double highHz, double sampleRate, int tapCount);

// Taps in the order that meets a DelayLine's window (oldest first), so the
// newest sample meets taps[0]; `who` names the filter in the message when
// taps is empty (std::invalid_argument).
std::vector<float> WindowOrder(std::vector<float> taps, const char* who);

// Direct-form FIR over real samples: y[n] = sum over k of taps[k] x[n - k],
// summed in double over one contiguous window; a step allocates nothing.
class FirFilter {
 public:
  // taps must not be empty (std::invalid_argument).
  explicit FirFilter(std::vector<float> taps);

  // Back to silence: the next output sees only zeros before it.
  void Reset();
  float Step(float x);
  // Step over a block; in and out may be the same span, sizes must match.
  void Process(std::span<const float> in, std::span<float> out);
  // Group delay of a symmetric design in samples, (taps - 1) / 2.
  int Delay() const { return (static_cast<int>(taps_.size()) - 1) / 2; }

 private:
  std::vector<float> taps_;  // in window order
  DelayLine<float> history_;
};

// The same filter with real taps over complex samples, for baseband after mixing.
class ComplexFirFilter {
 public:
  explicit ComplexFirFilter(std::vector<float> taps);

  void Reset();
  std::complex<float> Step(std::complex<float> x);
  void Process(std::span<const std::complex<float>> in, std::span<std::complex<float>> out);
  int Delay() const { return (static_cast<int>(taps_.size()) - 1) / 2; }

 private:
  std::vector<float> taps_;
  DelayLine<float> real_;
  DelayLine<float> imag_;
};

}  // namespace tolma::dsp
