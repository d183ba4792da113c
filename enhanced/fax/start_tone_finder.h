#pragma once

#include <cstdint>
#include <optional>

#include "dsp/quadrature_discriminator.h"
#include "enhanced/fax/tone_alternation.h"

namespace tolma::enhanced::fax {

// How much of a stretch of audio showed each start tone: the share of its
// readings in which the tone held most of the demodulated levels' variance.
struct StartToneReading {
  double start576 = 0;  // 300 Hz
  double start288 = 0;  // 675 Hz
};

// The start tones heard against the band's own power: the audio passes a
// quadrature discriminator, whose levels do not depend on the recording
// level, and a tone counts where it dominates them. A broadcast recorded
// 30 dB down reads as at full level; noise, speech, phasing, pictures and
// static crashes read as no tone.
class StartToneFinder {
 public:
  // The fax's black and its shift, Hz, as the parameters give them.
  void Reset(double blackHz, double shiftHz, double sampleRate);
  // Raw samples of any scale; the readings completed within them.
  StartToneReading Process(const float* samples, int32_t count);

 private:
  std::optional<dsp::QuadratureDiscriminator> discriminator_;
  std::optional<ToneAlternation> alternation_;
  double blackHz_ = 0;
  double shiftHz_ = 1;
};

}  // namespace tolma::enhanced::fax
