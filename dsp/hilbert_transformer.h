#pragma once

#include <complex>
#include <vector>

#include "dsp/delay_line.h"

namespace tolma::dsp {

// The analytic signal x + j H{x} of a real signal: negative frequencies
// removed, so the result can be shifted in frequency without a mirror image.
// A windowed (Blackman) ideal Hilbert transformer 2 / (pi k) for odd k; its
// gain is within 0.1 dB of 1, and the mirror image 50 dB down, from
// 2.2 fs / tapCount to fs / 2 - 2.2 fs / tapCount.
//
// taps are h[1], h[3], ... h[(tapCount - 1) / 2]: the even ones are zero and
// the rest antisymmetric, so only these are kept and multiplied.
std::vector<float> DesignHilbertTransformer(int tapCount);  // tapCount = 4m + 3, m >= 0

class HilbertTransformer {
 public:
  // taps from DesignHilbertTransformer; not empty (std::invalid_argument).
  explicit HilbertTransformer(std::vector<float> oddTaps);

  void Reset();
  // The analytic sample of Delay() samples ago: its real part is that input.
  std::complex<float> Step(float x);
  int Delay() const { return middle_; }

 private:
  std::vector<float> taps_;
  int middle_ = 0;
  DelayLine<float> history_;  // 2 middle_ + 1 samples
};

}  // namespace tolma::dsp
