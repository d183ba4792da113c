#pragma once

#include <complex>
#include <vector>

#include "dsp/fir_filter.h"

namespace tolma::enhanced::apt {

// Coefficients of the subcarrier demodulator.
struct CoherentDemodulatorDesign {
  std::vector<std::complex<float>> mixer;  // e^(-j w n) over a whole number of cycles
  std::vector<float> lowPass;              // video filter, symmetric, odd length
  int carrierHalfWidth = 0;                // samples each side in the carrier phase average
};

// What the demodulator is asked for.
struct CoherentDemodulatorParams {
  double subcarrierHz = 0;    // a whole number of hertz below sampleRate / 2
  int sampleRate = 0;         // Hz; integer rates, 11025 gives a mixer of 147 samples
  double videoHz = 0;         // the video low pass's -6 dB point
  int lowPassTaps = 0;        // odd
  double carrierSeconds = 0;  // the span over which the carrier's phase is averaged
};

// std::invalid_argument for a subcarrier or low pass that cannot be built.
CoherentDemodulatorDesign DesignCoherentDemodulator(const CoherentDemodulatorParams& params);

// The subcarrier mixed to baseband, projected on the carrier's own phase,
// measured as the mean of the mixed samples over a span centred on each
// sample, then band-limited to the video. The APT carrier never drops to
// zero (black keeps a few per cent of white's amplitude), so the projection
// is a coherent AM detector: unlike a magnitude it adds no noise-times-noise
// bias at low SNR. The phase hardly moves over the low pass, so projecting
// before it filters one real signal instead of two. Output is the
// subcarrier's amplitude, delayed by Delay() samples.
class CoherentDemodulator {
 public:
  explicit CoherentDemodulator(CoherentDemodulatorDesign design);
  void Reset();
  float Step(float x);  // allocates nothing
  int Delay() const { return lowPass_.Delay() + design_.carrierHalfWidth; }

 private:
  CoherentDemodulatorDesign design_;
  dsp::FirFilter lowPass_;
  std::vector<std::complex<float>> recent_;  // the mixed samples of the carrier span, a ring
  // The carrier's phase moves little over a few samples of a span of hundreds,
  // so its unit vector is renewed only this often.
  static constexpr int kPhasorSamples = 8;
  std::complex<double> carrierSum_;
  std::complex<float> phasor_;  // twice the unit vector of carrierSum_
  int phasorAge_ = 0;
  size_t mixerPosition_ = 0;
  size_t recentPosition_ = 0;
};

}  // namespace tolma::enhanced::apt
