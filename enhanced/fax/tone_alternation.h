#pragma once

#include <array>
#include <complex>
#include <cstdint>

namespace tolma::enhanced::fax {

// The tones a fax transmission keys by alternating black and white: the start
// tone of IOC 576, that of IOC 288, and the stop tone.
enum class FaxTone { Start576, Start288, Stop };
inline constexpr int kFaxTones = 3;
inline constexpr std::array<double, kFaxTones> kFaxToneHz{300, 675, 450};

struct ToneAlternationDesign {
  // e^(-j 2 pi f / levelRate) for each tone
  std::array<std::complex<double>, kFaxTones> rotation{};
  int32_t stretch = 1;  // levels a reading covers
};

// levelRate: demodulated levels a second; stretchSeconds: the span of one
// reading (about a tenth of a second answers within some ten hertz of each
// tone and passes over a crash).
ToneAlternationDesign DesignToneAlternation(double levelRate, double stretchSeconds);

// What share of the demodulated levels' variance over a stretch lies at each
// tone. The discriminator's levels do not depend on the recording level, and
// the share not on how far a tuning offset or the deviation moves them, so a
// tone that fills the band reads the same whatever it was recorded at: a
// clean alternation gives about 0.8, noise, speech, phasing and pictures
// little.
class ToneAlternation {
 public:
  explicit ToneAlternation(const ToneAlternationDesign& design) : design_(design) { Reset(); }

  void Reset();
  // One level; true when it completed a stretch, whose shares Shares() then holds.
  bool Step(double level);
  const std::array<double, kFaxTones>& Shares() const { return shares_; }
  // The tone of the largest share, when that share reaches `least`; else -1.
  int Strongest(double least) const;

 private:
  ToneAlternationDesign design_;
  std::array<std::complex<double>, kFaxTones> phasor_{};
  std::array<std::complex<double>, kFaxTones> sum_{};      // sum of level x phasor
  std::array<std::complex<double>, kFaxTones> phasors_{};  // sum of phasor
  double levelSum_ = 0, squareSum_ = 0;
  int32_t count_ = 0;
  std::array<double, kFaxTones> shares_{};
};

}  // namespace tolma::enhanced::fax
