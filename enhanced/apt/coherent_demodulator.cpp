/*
 * Turns a subcarrier into its amplitude, one output for each input sample. The design step checks
 * the rates and builds the tables; Step then mixes the sample down, updates a running sum over the
 * carrier span, and projects the sample at the span's centre on the phase of that sum before
 * low-passing it. Steps must follow the input in order, since the mixer, ring and filter all carry
 * state between calls.
 */
#include "enhanced/apt/coherent_demodulator.h"

#include <cmath>
#include <numeric>
#include <stdexcept>

#include "dsp/portable_math.h"

namespace tolma::enhanced::apt {

CoherentDemodulatorDesign DesignCoherentDemodulator(const CoherentDemodulatorParams& params) {
  const auto [subcarrierHz, sampleRate, videoHz, lowPassTaps, carrierSeconds] = params;
  const int hz = static_cast<int>(subcarrierHz);
  if (sampleRate <= 0 || hz <= 0 || hz != subcarrierHz || 2 * hz >= sampleRate)
    throw std::invalid_argument("DesignCoherentDemodulator: subcarrier " +
                                std::to_string(subcarrierHz) + " Hz at " +
                                std::to_string(sampleRate) + " Hz");
  CoherentDemodulatorDesign d;
  // One table of whole cycles keeps the mixer exact however long the run.
  const int period = sampleRate / std::gcd(sampleRate, hz);
  d.mixer.resize(static_cast<size_t>(period));
  for (int n = 0; n < period; ++n) {
    const double turns =
        static_cast<double>(static_cast<int64_t>(n) * hz % sampleRate) / sampleRate;
    d.mixer[static_cast<size_t>(n)] = {static_cast<float>(dsp::SinTurns(turns + 0.25)),
                                       static_cast<float>(-dsp::SinTurns(turns))};
  }
  d.lowPass = dsp::DesignLowPass(videoHz, sampleRate, lowPassTaps);
  d.carrierHalfWidth = std::max(1, static_cast<int>(carrierSeconds * sampleRate / 2));
  return d;
}

// The members are built in declaration order, so design_ is filled before the filter and ring read
// it; the parameter itself has been moved from by then.
CoherentDemodulator::CoherentDemodulator(CoherentDemodulatorDesign design)
    : design_(std::move(design)),
      lowPass_(design_.lowPass),
      recent_(static_cast<size_t>(2 * design_.carrierHalfWidth + 1)) {}

// The ring and its running sum must be cleared together, or Step would subtract samples the sum
// never held. Age 0 makes the next Step renew the phasor.
void CoherentDemodulator::Reset() {
  lowPass_.Reset();
  std::fill(recent_.begin(), recent_.end(), std::complex<float>());
  carrierSum_ = {};
  phasor_ = {};
  phasorAge_ = 0;
  mixerPosition_ = 0;
  recentPosition_ = 0;
}

float CoherentDemodulator::Step(float x) {
  const std::complex<float> mixed = x * design_.mixer[mixerPosition_];
  if (++mixerPosition_ == design_.mixer.size()) mixerPosition_ = 0;

  // The ring holds the span; the slot written now held its oldest sample.
  const std::complex<float> oldest = recent_[recentPosition_];
  carrierSum_ += std::complex<double>(mixed) - std::complex<double>(oldest);
  recent_[recentPosition_] = mixed;
  // The slot after the newest is the oldest, and half a span further on lies the centre. With a
  // half width of 220 and 441 slots, writing slot 300 gives 521 - 441 = 80, which is 220 samples
  // older.
  size_t centre = recentPosition_ + static_cast<size_t>(design_.carrierHalfWidth) + 1;
  if (centre >= recent_.size()) centre -= recent_.size();
  if (++recentPosition_ == recent_.size()) recentPosition_ = 0;

  if (phasorAge_ == 0) {
    // Not std::abs: its overflow-safe hypot costs more than all the rest.
    const double magnitude = std::sqrt(carrierSum_.real() * carrierSum_.real() +
                                       carrierSum_.imag() * carrierSum_.imag());
    // Twice the in-phase part: mixing halves the amplitude.
    phasor_ =
        magnitude > 0 ? std::complex<float>(2.0 * carrierSum_ / magnitude) : std::complex<float>();
  }
  if (++phasorAge_ == kPhasorSamples) phasorAge_ = 0;
  const std::complex<float> c = recent_[centre];
  return lowPass_.Step(c.real() * phasor_.real() + c.imag() * phasor_.imag());
}

}  // namespace tolma::enhanced::apt
