#pragma once

namespace tolma::engine {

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
};

// sampleRate is the effective rate fs' = fsCorrection x nominalSampleRate.
Resonator DesignResonator(float centreHz, float bandwidthHz, double sampleRate);
EnvelopeFilterTaps DesignEnvelopeFilter(float hz, double sampleRate);

// The history of one resonator and its step, with the flush of tiny outputs
// that keeps silence from leaving the filter running on ever smaller numbers.
struct ResonatorState {
  float y1 = 0;
  float y2 = 0;

  // The new output, flushed, without shifting the history.
  float Output(const Resonator& r, double x) const {
    float y = static_cast<float>(r.gain * x + r.feedback1 * static_cast<double>(y1) +
                                 r.feedback2 * static_cast<double>(y2));
    if (y > -1e-4 && y < 1e-4) y = 0;
    return y;
  }
  void Shift(float y) {
    y2 = y1;
    y1 = y;
  }
};

}  // namespace tolma::engine
