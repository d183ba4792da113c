#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "base/numeric.h"

namespace tolma::engine {

// The least float at or above a positive bound: a float lies below the bound
// exactly when it lies below this, for no float lies between the two.
constexpr float FloatAtOrAbove(double bound) {
  const auto f = static_cast<float>(bound);
  return static_cast<double>(f) >= bound ? f : std::bit_cast<float>(std::bit_cast<uint32_t>(f) + 1);
}

// Whether y lies strictly within +-flush. One test of |y| rather than two of
// y, since the sign of an audio sample is a coin toss to the branch
// predictor, and in float, so that y need not be converted for it; both
// tests are false for NaN alike.
inline bool Flushed(float y, double flush) {
  return std::fabs(y) < FloatAtOrAbove(flush);
}

// Two-pole resonator: y = gain x + feedback1 y1 + feedback2 y2. Its peak gain
// is not normalised; the detectors' fixed levels take it into account.
// The taps are floats, or doubles holding float values (see ResonatorHistory).
template <typename Real>
struct ResonatorTaps {
  Real gain = 0;
  Real feedback1 = 0;
  Real feedback2 = 0;

  ResonatorTaps() = default;
  template <typename Other>
  explicit ResonatorTaps(const ResonatorTaps<Other>& t)
      : gain(static_cast<Real>(t.gain)),
        feedback1(static_cast<Real>(t.feedback1)),
        feedback2(static_cast<Real>(t.feedback2)) {}
};
using Resonator = ResonatorTaps<float>;

// Three taps outer, centre, outer: gain 1 at 0 Hz and a zero at twice the
// design frequency, so a squared or mixed subcarrier keeps only its envelope.
struct EnvelopeFilterTaps {
  float outer = 0;
  float centre = 0;

  // The output for x; `history` holds the last two inputs and moves on (as
  // floats, or as doubles holding float values: see ResonatorHistory).
  template <typename Real>
  double Apply(double x, std::array<Real, 2>& history) const {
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
// The records hold floats; a sample loop holds the same values as doubles,
// each converted once when it is made rather than at every use.
template <typename Real>
struct ResonatorHistory {
  Real y1 = 0;
  Real y2 = 0;

  ResonatorHistory() = default;
  template <typename Other>
  explicit ResonatorHistory(const ResonatorHistory<Other>& h)
      : y1(static_cast<Real>(h.y1)), y2(static_cast<Real>(h.y2)) {}

  // The new output, flushed, without shifting the history. kFused takes the
  // first sum as a fused multiply-add, a step shorter on the chain from y1:
  // when taps, input and history all hold float values, as in the line loop,
  // each product is exact in double, so the sum rounds the same either way.
  template <bool kFused = false, typename Taps>
  float Output(const Taps& r, double x, double flush = 1e-4) const {
    const double feedback1 = r.feedback1;
    const double previous = y1;
    double sum;
    if constexpr (kFused) {
      sum = std::fma(feedback1, previous, r.gain * x);
    } else {
      sum = r.gain * x + feedback1 * previous;
    }
    float y = F(sum + r.feedback2 * static_cast<double>(y2));
    if (Flushed(y, flush)) y = 0;
    return y;
  }
  void Shift(float y) {
    y2 = y1;
    y1 = y;
  }
  // Output and Shift in one, for a stage whose history nothing else reads first.
  template <bool kFused = false, typename Taps>
  float Step(const Taps& r, double x, double flush) {
    const float y = Output<kFused>(r, x, flush);
    Shift(y);
    return y;
  }
};
using ResonatorState = ResonatorHistory<float>;

// A DC blocker: y = gain (x - the previous input) + feedback y, flushed to 0
// within +-flush.
struct DcBlockerDesign {
  double gain;
  double feedback;
  double flush;
};

// The decoder's own, in front of the subcarrier resonator and the demodulators.
inline constexpr DcBlockerDesign kFrontEndDcBlocker{.gain = 0.95, .feedback = 0.9, .flush = 1e-6};
// Stand-by's subcarrier start detector.
inline constexpr DcBlockerDesign kSubcarrierStartDcBlocker{
    .gain = 0.95, .feedback = 0.9, .flush = 0.001};
// Stand-by's start-tone detectors.
inline constexpr DcBlockerDesign kStartToneDcBlocker{.gain = 0.9, .feedback = 0.8, .flush = 1e-8};
// The FM tuning display, on the decoder's front-end state.
inline constexpr DcBlockerDesign kFmTuningDcBlocker{.gain = 0.95, .feedback = 0.9, .flush = 1e-8};

// One step of a DC blocker. The state is floats, or doubles holding float
// values; returns the new y. The design is a template argument, so that its
// numbers are constants of the sample loops.
template <DcBlockerDesign kDesign, typename Real>
inline float BlockDc(float x, Real& previousInput, Real& y) {
  float out = F(kDesign.gain * (static_cast<double>(x) - previousInput) + kDesign.feedback * y);
  if (Flushed(out, kDesign.flush)) out = 0;
  y = out;
  previousInput = x;
  return out;
}

}  // namespace tolma::engine
