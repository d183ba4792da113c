#pragma once

#include <array>
#include <cmath>

#include "base/numeric.h"

namespace tolma::engine {

// Whether y lies strictly within +-flush. One test of |y| rather than two of
// y: the sign of an audio sample is a coin toss to the branch predictor, and
// both tests are false for NaN alike.
inline bool Flushed(float y, double flush) {
  return std::fabs(static_cast<double>(y)) < flush;
}

// Two-pole resonator: y = gain x + feedback1 y1 + feedback2 y2. Its peak gain
// is not normalised; the detectors' fixed levels take it into account.
struct Resonator {
  float gain = 0;
  float feedback1 = 0;
  float feedback2 = 0;
};

// Three taps outer, centre, outer: gain 1 at 0 Hz and a zero at twice the
// design frequency, so a squared or mixed subcarrier keeps only its envelope.
struct EnvelopeFilterTaps {
  float outer = 0;
  float centre = 0;

  // The output for x; `history` holds the last two inputs and moves on.
  double Apply(double x, std::array<float, 2>& history) const {
    const double y = outer * x + centre * static_cast<double>(history[0]) +
                     outer * static_cast<double>(history[1]);
    history[1] = history[0];
    history[0] = F(x);
    return y;
  }
};

// sampleRate is the effective rate fs' = fsCorrection x nominalSampleRate.
Resonator DesignResonator(float centreHz, float bandwidthHz, double sampleRate);
EnvelopeFilterTaps DesignEnvelopeFilter(float hz, double sampleRate);

// The magnitude of a resonator's response at hz: what a sine of amplitude 1
// comes out with. The design does not normalise it (8.8 at 200 Hz / 20 Hz,
// 1.85 at 1000 Hz / 30 Hz), so bands are compared only after dividing by it.
double ResonatorGainAt(const Resonator& r, double hz, double sampleRate);

// The history of one resonator and its step, with the flush of tiny outputs
// that keeps silence from leaving the filter running on ever smaller numbers.
struct ResonatorState {
  float y1 = 0;
  float y2 = 0;

  // The new output, flushed, without shifting the history.
  float Output(const Resonator& r, double x, double flush = 1e-4) const {
    float y = F(r.gain * x + r.feedback1 * static_cast<double>(y1) +
                r.feedback2 * static_cast<double>(y2));
    if (Flushed(y, flush)) y = 0;
    return y;
  }
  void Shift(float y) {
    y2 = y1;
    y1 = y;
  }
  // Output and Shift in one, for a stage whose history nothing else reads first.
  float Step(const Resonator& r, double x, double flush) {
    const float y = Output(r, x, flush);
    Shift(y);
    return y;
  }
};

// One step of a DC blocker: y = gain (x - the previous input) + feedback y,
// flushed to 0 near 0.
inline void BlockDc(float x, float& previousInput, float& y, double gain, double feedback,
                    double flush) {
  y = F(gain * (static_cast<double>(x) - previousInput) + feedback * y);
  if (Flushed(y, flush)) y = 0;
  previousInput = x;
}

}  // namespace tolma::engine
