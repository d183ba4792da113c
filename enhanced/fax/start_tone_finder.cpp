/*
 * Measures what share of the readings in a block of audio shows each start tone. Reset comes
 * first, since it builds the two stages that Process steps through: the discriminator turns
 * samples into frequencies, and the alternation meter takes these as levels and completes a
 * reading at the end of each stretch. Both stages keep their state between calls, so a stretch may
 * begin in one block and end in the next.
 */
#include "enhanced/fax/start_tone_finder.h"

#include <cmath>

namespace tolma::enhanced::fax {
namespace {

constexpr int kDecimation = 3;
// The channel: the widest swing stations use (850 Hz), a tuning offset of
// 100 Hz and the start tones' own sidebands.
constexpr double kHalfBandwidthHz = 700;
constexpr double kStretchSeconds = 0.1;
// A reading in which a tone holds this much of the variance shows it.
constexpr double kToneShare = 0.5;

}  // namespace

void StartToneFinder::Reset(double blackHz, double shiftHz, double sampleRate) {
  blackHz_ = blackHz;
  // Process divides by the shift, so one under 10 Hz either way gives way to 800; a negative shift
  // keeps its sign.
  shiftHz_ = std::fabs(shiftHz) >= 10 ? shiftHz : 800;
  const double centre = blackHz_ + shiftHz_ / 2;
  const double centreHz =
      centre - kHalfBandwidthHz > 0 && centre + kHalfBandwidthHz < sampleRate / 2 ? centre : 1900;
  discriminator_.emplace(dsp::DesignQuadratureDiscriminator({.centreHz = centreHz,
                                                             .halfBandwidthHz = kHalfBandwidthHz,
                                                             .smoothingHz = kHalfBandwidthHz,
                                                             .sampleRate = sampleRate,
                                                             .decimation = kDecimation}));
  alternation_.emplace(DesignToneAlternation(sampleRate / kDecimation, kStretchSeconds));
}

StartToneReading StartToneFinder::Process(const float* samples, int32_t count) {
  StartToneReading reading;
  int readings = 0, tone576 = 0, tone288 = 0;
  float hz = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!discriminator_->Step(samples[i], hz)) continue;
    if (!alternation_->Step((hz - blackHz_) / shiftHz_)) continue;
    ++readings;
    const int tone = alternation_->Strongest(kToneShare);
    tone576 += tone == static_cast<int>(FaxTone::Start576);
    tone288 += tone == static_cast<int>(FaxTone::Start288);
  }
  // A block in which no stretch ends leaves both shares at 0, the same as one without a tone.
  if (readings > 0) {
    reading.start576 = static_cast<double>(tone576) / readings;
    reading.start288 = static_cast<double>(tone288) / readings;
  }
  return reading;
}

}  // namespace tolma::enhanced::fax
