/*
 * Turns a frequency into a phase step and reads each phasor off the running phase.
 */
#include "dsp/oscillator.h"

#include <cmath>

#include "dsp/portable_math.h"

namespace tolma::dsp {

Oscillator::Oscillator(double hz, double sampleRate) {
  turnsPerSample_ = hz / sampleRate;
  // Keeps only the fractional turn, so one subtraction in Step wraps the phase: -0.25 becomes
  // 0.75.
  turnsPerSample_ -= std::floor(turnsPerSample_);
}

std::complex<float> Oscillator::Step() {
  const std::complex<float> phasor(static_cast<float>(SinTurns(turns_ + 0.25)),
                                   static_cast<float>(SinTurns(turns_)));
  turns_ += turnsPerSample_;
  if (turns_ >= 1) turns_ -= 1;
  return phasor;
}

}  // namespace tolma::dsp
