#include "dsp/quadrature_discriminator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "dsp/fir_filter.h"
#include "dsp/portable_math.h"

namespace tolma::dsp {
namespace {

// The rotating phasor is put back on the unit circle this often; between
// renormalisations its magnitude drifts by far less than a float's step.
constexpr int kRenormaliseSteps = 1024;

// Blackman transition width is about 2.75 sample rates / taps; three over the
// band puts the stop band about one band further out.
int TapsFor(double bandHz, double sampleRate) {
  const int taps = static_cast<int>(std::ceil(3 * sampleRate / bandHz));
  return std::max(3, taps | 1);
}

void CheckBand(const char* what, double hz, double outputRate) {
  if (!(hz > 0) || !(hz <= outputRate / 2))
    throw std::invalid_argument(std::string("DesignQuadratureDiscriminator: ") + what + " " +
                                std::to_string(hz) + " Hz does not fit an output rate of " +
                                std::to_string(outputRate) + " Hz");
}

// atan2 to within 1e-5 rad (Abramowitz and Stegun 4.4.49 on the octant),
// several times faster than the library's and the same on every machine.
double Angle(double y, double x) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (ax == 0 && ay == 0) return 0;
  const bool steep = ay > ax;
  const double t = steep ? ax / ay : ay / ax;
  const double t2 = t * t;
  double a =
      t * (0.9998660 + t2 * (-0.3302995 + t2 * (0.1801410 + t2 * (-0.0851330 + t2 * 0.0208351))));
  if (steep) a = std::numbers::pi / 2 - a;
  if (x < 0) a = std::numbers::pi - a;
  return y < 0 ? -a : a;
}

// Four partial sums, in float: the discriminator is not part of the exact
// path and this is its inner loop.
float Dot(const float* taps, const float* x, size_t count) {
  float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    s0 += taps[k] * x[k];
    s1 += taps[k + 1] * x[k + 1];
    s2 += taps[k + 2] * x[k + 2];
    s3 += taps[k + 3] * x[k + 3];
  }
  for (; k < count; ++k) s0 += taps[k] * x[k];
  return (s0 + s1) + (s2 + s3);
}

// Writes x into both copies of the ring slot; returns the contiguous window
// that ends with it, oldest first.
const float* Push(std::vector<float>& ring, size_t position, size_t length, float x) {
  ring[position] = x;
  ring[position + length] = x;
  return ring.data() + position + 1;
}

size_t Next(size_t position, size_t length) {
  return position + 1 == length ? 0 : position + 1;
}

std::vector<float> Reversed(std::vector<float> taps) {
  if (taps.empty()) throw std::invalid_argument("QuadratureDiscriminator: no taps");
  std::reverse(taps.begin(), taps.end());
  return taps;
}

}  // namespace

QuadratureDiscriminatorDesign DesignQuadratureDiscriminator(double centreHz, double halfBandwidthHz,
                                                            double smoothingHz, double sampleRate,
                                                            int decimation) {
  if (!(sampleRate > 0) || decimation < 1 || !std::isfinite(centreHz))
    throw std::invalid_argument("DesignQuadratureDiscriminator: sample rate " +
                                std::to_string(sampleRate) + " Hz, decimation " +
                                std::to_string(decimation) + ", centre " +
                                std::to_string(centreHz) + " Hz cannot be built");
  const double outputRate = sampleRate / decimation;
  CheckBand("half bandwidth", halfBandwidthHz, outputRate);
  CheckBand("smoothing", smoothingHz, outputRate);
  QuadratureDiscriminatorDesign d;
  d.centreHz = centreHz;
  d.sampleRate = sampleRate;
  d.decimation = decimation;
  d.channelTaps = DesignLowPass(halfBandwidthHz, sampleRate, TapsFor(halfBandwidthHz, sampleRate));
  d.smoothingTaps = DesignLowPass(smoothingHz, outputRate, TapsFor(smoothingHz, outputRate));
  return d;
}

QuadratureDiscriminator::QuadratureDiscriminator(QuadratureDiscriminatorDesign design)
    : design_(std::move(design)),
      channelTaps_(Reversed(design_.channelTaps)),
      smoothingTaps_(Reversed(design_.smoothingTaps)),
      channelI_(2 * channelTaps_.size()),
      channelQ_(2 * channelTaps_.size()),
      productI_(2 * smoothingTaps_.size()),
      productQ_(2 * smoothingTaps_.size()) {
  if (design_.decimation < 1 || !(design_.sampleRate > 0))
    throw std::invalid_argument("QuadratureDiscriminator: decimation or sample rate out of range");
  const double turns = -design_.centreHz / design_.sampleRate;
  rotation_ = {SinTurns(turns + 0.25), SinTurns(turns)};
  Reset();
}

void QuadratureDiscriminator::Reset() {
  for (std::vector<float>* ring : {&channelI_, &channelQ_, &productI_, &productQ_})
    std::fill(ring->begin(), ring->end(), 0.0f);
  channelPosition_ = 0;
  productPosition_ = 0;
  phasor_ = {1, 0};
  phasorSteps_ = 0;
  phase_ = 0;
  previous_ = {0, 0};
  power_ = 0;
}

bool QuadratureDiscriminator::Step(float x, float& hz) {
  const std::complex<double> mixed = static_cast<double>(x) * phasor_;
  phasor_ *= rotation_;
  if (++phasorSteps_ == kRenormaliseSteps) {
    phasor_ /= std::abs(phasor_);
    phasorSteps_ = 0;
  }
  const size_t length = channelTaps_.size();
  const float* re = Push(channelI_, channelPosition_, length, static_cast<float>(mixed.real()));
  const float* im = Push(channelQ_, channelPosition_, length, static_cast<float>(mixed.imag()));
  channelPosition_ = Next(channelPosition_, length);
  if (++phase_ < design_.decimation) return false;
  phase_ = 0;
  const std::complex<float> baseband(Dot(channelTaps_.data(), re, length),
                                     Dot(channelTaps_.data(), im, length));
  const std::complex<float> product = NextProduct(baseband);
  power_ = std::abs(product);
  const double outputRate = design_.sampleRate / design_.decimation;
  hz = static_cast<float>(design_.centreHz + Angle(product.imag(), product.real()) * outputRate /
                                                 (2 * std::numbers::pi));
  return true;
}

std::complex<float> QuadratureDiscriminator::NextProduct(std::complex<float> baseband) {
  const std::complex<float> lag = baseband * std::conj(previous_);
  previous_ = baseband;
  const size_t length = smoothingTaps_.size();
  const float* re = Push(productI_, productPosition_, length, lag.real());
  const float* im = Push(productQ_, productPosition_, length, lag.imag());
  productPosition_ = Next(productPosition_, length);
  return {Dot(smoothingTaps_.data(), re, length), Dot(smoothingTaps_.data(), im, length)};
}

size_t QuadratureDiscriminator::Process(std::span<const float> in, std::span<float> hz) {
  size_t written = 0;
  float value = 0;
  for (float x : in)
    if (Step(x, value)) hz[written++] = value;
  return written;
}

double QuadratureDiscriminator::Delay() const {
  const int d = design_.decimation;
  // The output is made on the last input of its group; the channel filter
  // lags by half its length, the lag product sits half an output step back
  // and the smoothing lags by half its length in output steps.
  return (static_cast<double>(channelTaps_.size()) - 1) / 2 + d / 2.0 +
         d * (static_cast<double>(smoothingTaps_.size()) - 1) / 2;
}

}  // namespace tolma::dsp
