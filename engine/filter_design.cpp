/*
 * Closed-form filter design: turns frequencies in Hz into float taps, computed in double
 * precision, and evaluates a resonator's response from its finished taps.
 */
#include "engine/filter_design.h"

#include <cmath>
#include <complex>

#include "base/numeric.h"

namespace tolma::engine {

Resonator DesignResonator(float centreHz, float bandwidthHz, double sampleRate) {
  const double w0 = 2 * kPiSingle * centreHz / sampleRate;
  const double wb = kPiSingle * bandwidthHz / sampleRate;
  // The lower band edge; the upper lies 2 wb above it. A positive bandwidth keeps it below w0, so
  // the divisor of r is positive.
  const float phi = F(std::acos(std::cos(wb) * std::cos(w0)) - wb);
  // Every sine and cosine is taken in double precision, also of float values.
  const double phiD = phi;
  const float r = F(std::sin(phiD) / (std::cos(phiD) - std::cos(w0)));
  const float q = F((r - 1.0) / (r + 1.0));
  Resonator out;
  out.feedback2 = -q;
  out.feedback1 = F((1.0 + q) * std::cos(w0));
  // At the centre the denominator's magnitude is (1 - q) sin w0, so this leaves a gain of 1 / sin
  // w0.
  out.gain = F(1.0 - q);
  return out;
}

EnvelopeFilterTaps DesignEnvelopeFilter(float hz, double sampleRate) {
  const float t = F(4 * kPiSingle * hz / sampleRate);
  const double tD = t;
  const double t2 = 2.0 * tD;
  // Equals -cos t / (1 - cos t), which puts the zero at angle t: hz = sampleRate / 8 gives centre
  // 0, outer 0.5.
  const float c = F(-0.5 * std::sin(t2) / (std::sin(tD) - 0.5 * std::sin(t2)));
  EnvelopeFilterTaps taps;
  taps.centre = c;
  taps.outer = F((1.0 - c) * 0.5);
  return taps;
}

double ResonatorGainAt(const Resonator& r, double hz, double sampleRate) {
  // One sample's delay at hz, a point on the unit circle.
  const std::complex<double> z1 = std::polar(1.0, -2 * kPiSingle * hz / sampleRate);
  const std::complex<double> denominator =
      1.0 - static_cast<double>(r.feedback1) * z1 - static_cast<double>(r.feedback2) * z1 * z1;
  return static_cast<double>(r.gain) / std::abs(denominator);
}

}  // namespace tolma::engine
