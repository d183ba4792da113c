#pragma once

#include <complex>

namespace tolma::dsp {

// A numerically controlled oscillator: the phasor e^(j 2 pi f n / fs). The
// phase is held in turns in double and wrapped every step, so a long run
// neither drifts nor loses precision; the portable sine makes every sample
// the same bits on every machine.
class Oscillator {
 public:
  // hz may be negative (the phasor turns the other way) and beyond fs / 2 (it aliases).
  Oscillator(double hz, double sampleRate);

  void Reset() { turns_ = 0; }
  // The phasor at the present sample, then one sample on.
  std::complex<float> Step();

 private:
  double turnsPerSample_ = 0;
  double turns_ = 0;  // in [0, 1)
};

// Shifts every frequency of x up by the oscillator's frequency.
inline std::complex<double> Mix(std::complex<double> x, std::complex<float> phasor) {
  return x * std::complex<double>(phasor);
}

}  // namespace tolma::dsp
