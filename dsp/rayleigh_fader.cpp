#include "dsp/rayleigh_fader.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "dsp/portable_math.h"

namespace tolma::dsp {
namespace {

// Updates per Doppler spread: the images of the linear interpolation then lie
// more than 40 dB down.
constexpr double kUpdatesPerSpread = 32;
// The shaping filter reaches out to 4.5 standard deviations of its Gaussian.
constexpr double kReach = 4.5;
constexpr double kPi = 3.141592653589793;

}  // namespace

RayleighFaderDesign DesignRayleighFader(double dopplerSpreadHz, double sampleRate) {
  if (!(sampleRate > 0) || !(dopplerSpreadHz > 0) || !(dopplerSpreadHz < sampleRate / 64))
    throw std::invalid_argument("DesignRayleighFader: a Doppler spread of " +
                                std::to_string(dopplerSpreadHz) + " Hz does not fit " +
                                std::to_string(sampleRate) + " Hz");
  const double updateRate = kUpdatesPerSpread * dopplerSpreadHz;
  // A power spectrum exp(-f^2 / 2 s^2) needs the amplitude response
  // exp(-f^2 / 4 s^2), whose impulse response is exp(-4 pi^2 s^2 t^2).
  const double sigmaHz = dopplerSpreadHz / 2;
  const double tauUpdates = updateRate / (2 * std::sqrt(2.0) * kPi * sigmaHz);
  const int half = static_cast<int>(std::ceil(kReach * tauUpdates));
  std::vector<double> shape;
  double energy = 0;
  for (int k = -half; k <= half; ++k) {
    const double t = k / tauUpdates;
    shape.push_back(Exp(-t * t / 2));
    energy += shape.back() * shape.back();
  }
  RayleighFaderDesign d;
  for (double s : shape) d.taps.push_back(static_cast<float>(s / std::sqrt(energy)));
  d.updatesPerSample = updateRate / sampleRate;
  return d;
}

RayleighFader::RayleighFader(const RayleighFaderDesign& design, uint64_t seed)
    : filter_(design.taps), updatesPerSample_(design.updatesPerSample), seed_(seed), noise_(seed) {
  Reset();
}

std::complex<float> RayleighFader::NextUpdate() {
  // Each part of variance 1/2: the complex noise has power 1, and so has the
  // output of a filter whose taps' squares sum to 1.
  const double re = noise_.Next() * std::sqrt(0.5);
  const double im = noise_.Next() * std::sqrt(0.5);
  return filter_.Step({static_cast<float>(re), static_cast<float>(im)});
}

void RayleighFader::Reset() {
  noise_ = GaussianNoise(seed_);
  filter_.Reset();
  for (int i = 0; i < 2 * filter_.Delay() + 1; ++i) NextUpdate();
  previous_ = NextUpdate();
  next_ = NextUpdate();
  fraction_ = 0;
}

std::complex<float> RayleighFader::Step() {
  const std::complex<double> a(previous_), b(next_);
  const std::complex<double> gain = a + (b - a) * fraction_;
  fraction_ += updatesPerSample_;
  if (fraction_ >= 1) {
    fraction_ -= 1;
    previous_ = next_;
    next_ = NextUpdate();
  }
  return {static_cast<float>(gain.real()), static_cast<float>(gain.imag())};
}

}  // namespace tolma::dsp
