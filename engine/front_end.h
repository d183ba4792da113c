#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "base/numeric.h"
#include "engine/decoder_state.h"
#include "engine/filter_design.h"
#include "engine/sine_table.h"

namespace tolma::engine {

// The per-sample steps of the front end and the demodulators, as functions of
// their state records: the sample loop works on copies of the records that
// the compiler can keep in registers for a whole block.

inline void AdvanceClock(FrontEnd& f) {
  f.carrierPhase = F(static_cast<double>(f.carrierPhase) + f.phaseStep);
  if (f.carrierPhase >= 1.0f) {
    f.carrierPhase = F(f.carrierPhase - 2.0);
    f.linePosition = F(f.linePosition + 1.0);
  }
}

// The lock aims at phase 0 on every upward zero crossing of the resonator;
// called only at one, between y1 and y. The frequency follows only with
// `correctFrequency` (line sync, or fax phasing).
inline void PhaseLock(FrontEnd& f, float y, float y1, bool correctFrequency) {
  const double crossing = y / (static_cast<double>(y) - y1) * f.phaseStep;
  const double error = f.carrierPhase - crossing;
  if (correctFrequency) {
    f.phaseStep = F(f.phaseStep - error * f.afcCoefficient);
    const double low = 0.9 * f.nominalPhaseStep;
    const double high = 1.1 * f.nominalPhaseStep;
    // Written so that a NaN correction lands inside the band too.
    if (!(f.phaseStep >= low)) f.phaseStep = F(low);
    if (f.phaseStep > high) f.phaseStep = F(high);
  }
  f.carrierPhase = F(crossing + error * f.pllCoefficient);
}

// The RMS value of the subcarrier. The square root of a float taken in float
// is the double one rounded to float: double carries more than 2 x 24 + 2
// bits, so rounding twice cannot differ from rounding once.
template <typename Real>
inline float EnvelopeDemodulator(double acSample, const EnvelopeFilterTaps& taps,
                                 std::array<Real, 2>& products) {
  const double p = acSample * acSample;
  float power = F(taps.Apply(p, products));
  if (power < FloatAtOrAbove(1e-6)) power = 0;
  return std::sqrt(power);
}

// The clock's sine at table step k of its period of 1024 steps: the table
// holds the first half period, negated; the second half is its negative.
// k & 511 and k >> 9 are k mod 512 and the floored k / 512 for every k.
inline double ClockSine(const float* table, int64_t k) {
  const double s = table[static_cast<size_t>(k & 511)];
  return ((k >> 9) & 1) != 0 ? s : -s;
}

// The signal times the clock's sine (and cosine for the magnitude), taken
// from the table (SineTable().data(), looked up once by the caller). Always
// inlined: as a call it would keep a loop's state out of registers.
template <bool kMagnitude, typename Real>
[[gnu::always_inline]] inline float SynchronousDemodulator(const float* table, float carrierPhase,
                                                           double acSample,
                                                           const EnvelopeFilterTaps& taps,
                                                           std::array<Real, 2>& products,
                                                           std::array<Real, 2>& quadratures) {
  // 64-bit so that a runaway clock (absurd parameters) cannot overflow k + 256.
  const int64_t k = TruncInt32((static_cast<double>(carrierPhase) + 1) * 512);

  const double inPhase = taps.Apply(ClockSine(table, k) * acSample, products);
  if constexpr (!kMagnitude) {
    return F(inPhase);
  } else {
    const double quadrature = taps.Apply(ClockSine(table, k + 256) * acSample, quadratures);
    return F(std::sqrt(inPhase * inPhase + quadrature * quadrature + 1e-10));
  }
}

// What turns a measured FM half period into a level.
struct FmScale {
  double sampleRate = 0;  // fs'
  float blackHz = 0, shiftHz = 0;
};

// Steps 2 to 4 of the FM demodulator on the newest eight inputs x, newest
// first: measures the time between zero crossings of the tone; the smoothed
// level. x is a pointer into a delay ring or the values themselves.
// Always inlined: as a call it would keep a loop's state out of registers.
template <typename Inputs>
[[gnu::always_inline]] inline float FmLevel(const Inputs& x, float& halfPeriod, float& fmLevel,
                                            std::array<float, 2>& levels, const FmScale& scale) {
  if ((x[4] < 0) != (x[3] < 0)) {
    const double m =
        0.6174 * (static_cast<double>(x[4]) + x[3]) - 0.1592 * (static_cast<double>(x[5]) + x[2]) +
        0.0526 * (static_cast<double>(x[6]) + x[1]) - 0.0106 * (static_cast<double>(x[7]) + x[0]);
    double t;
    if ((m < 0) != (x[3] < 0)) {
      t = 1 - m / (x[3] - m);
    } else {
      t = -x[4] / (m - x[4]);
    }
    const double fraction = t * 0.5;
    halfPeriod = F(halfPeriod + fraction);
    if (halfPeriod > 1.0f) {
      fmLevel = F((scale.sampleRate / halfPeriod * 0.5 - scale.blackHz) / scale.shiftHz);
    }
    halfPeriod = F(1 - fraction);
  } else {
    halfPeriod = F(halfPeriod + 1.0);
  }

  const float smoothed = F((fmLevel + 2.0 * levels[0] + levels[1]) * 0.25);
  levels[1] = levels[0];
  levels[0] = fmLevel;
  return smoothed;
}

// Steps 1 to 4 of the FM demodulator on one input sample.
inline float FmFrontEnd(Demodulators& d, float input, const FmScale& scale) {
  d.fmDelay.Push(input);
  return FmLevel(d.fmDelay.Newest(), d.halfPeriod, d.fmLevel, d.levelHistory, scale);
}

// The FM demodulator's state as values, for a loop that keeps it in
// registers: the delay ring becomes the newest eight inputs, newest first.
struct FmValues {
  std::array<float, 8> x;
  float halfPeriod;
  float fmLevel;
  std::array<float, 2> levels;

  explicit FmValues(const Demodulators& d)
      : halfPeriod(d.halfPeriod), fmLevel(d.fmLevel), levels(d.levelHistory) {
    const float* newest = d.fmDelay.Newest();
    for (int k = 0; k < 8; ++k) x[static_cast<size_t>(k)] = newest[k];
  }
  float Step(float input, const FmScale& scale) {
    x = {input, x[0], x[1], x[2], x[3], x[4], x[5], x[6]};
    return FmLevel(x, halfPeriod, fmLevel, levels, scale);
  }
  // Back into the records: the ring takes the inputs oldest first, so that
  // it reads them in the same order.
  void StoreIn(Demodulators& d) const {
    for (size_t k = 8; k > 0; --k) d.fmDelay.Push(x[k - 1]);
    d.halfPeriod = halfPeriod;
    d.fmLevel = fmLevel;
    d.levelHistory = levels;
  }
};

}  // namespace tolma::engine
