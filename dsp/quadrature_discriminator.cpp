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

// Blackman transition width is about 2.75 sample rates / taps; two over the
// band makes it about 1.4 bands wide, centred on the cut-off. Narrower
// costs taps and, in a fax channel, buys nothing measurable.
int TapsFor(double bandHz, double sampleRate) {
  const int taps = static_cast<int>(std::ceil(2 * sampleRate / bandHz));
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

// Two dot products of the same length, taps ta over run a and tb over run b,
// as the real and imaginary part, in four partial sums each. The
// discriminator is not part of the exact path and this is its inner loop.
std::complex<float> Dot(const float* ta, const float* a, const float* tb, const float* b,
                        size_t count) {
  float r0 = 0, r1 = 0, r2 = 0, r3 = 0;
  float i0 = 0, i1 = 0, i2 = 0, i3 = 0;
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    r0 += ta[k] * a[k];
    r1 += ta[k + 1] * a[k + 1];
    r2 += ta[k + 2] * a[k + 2];
    r3 += ta[k + 3] * a[k + 3];
    i0 += tb[k] * b[k];
    i1 += tb[k + 1] * b[k + 1];
    i2 += tb[k + 2] * b[k + 2];
    i3 += tb[k + 3] * b[k + 3];
  }
  for (; k < count; ++k) {
    r0 += ta[k] * a[k];
    i0 += tb[k] * b[k];
  }
  return {(r0 + r1) + (r2 + r3), (i0 + i1) + (i2 + i3)};
}

// The complex band pass over a window of 2 half + 1 samples, oldest first,
// whose taps (given for the older half and the middle) are the mirror image
// of each other's conjugate: the real parts pair the samples' sums, the
// imaginary parts their differences, which halves the multiplications.
std::complex<float> FoldedDot(const float* re, const float* im, const float* w, size_t half) {
  const float* mirror = w + 2 * half;
  float r0 = 0, r1 = 0, i0 = 0, i1 = 0;
  size_t k = 0;
  for (; k + 2 <= half; k += 2) {
    r0 += re[k] * (w[k] + mirror[-static_cast<std::ptrdiff_t>(k)]);
    i0 += im[k] * (w[k] - mirror[-static_cast<std::ptrdiff_t>(k)]);
    r1 += re[k + 1] * (w[k + 1] + mirror[-static_cast<std::ptrdiff_t>(k + 1)]);
    i1 += im[k + 1] * (w[k + 1] - mirror[-static_cast<std::ptrdiff_t>(k + 1)]);
  }
  for (; k < half; ++k) {
    r0 += re[k] * (w[k] + mirror[-static_cast<std::ptrdiff_t>(k)]);
    i0 += im[k] * (w[k] - mirror[-static_cast<std::ptrdiff_t>(k)]);
  }
  return {(r0 + r1) + re[half] * w[half], i0 + i1};
}

}  // namespace

QuadratureDiscriminatorDesign DesignQuadratureDiscriminator(
    const QuadratureDiscriminatorParams& params) {
  const auto [centreHz, halfBandwidthHz, smoothingHz, sampleRate, decimation] = params;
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
      smoothingTaps_(WindowOrder(design_.smoothingTaps, "QuadratureDiscriminator")),
      input_(std::max<size_t>(design_.channelTaps.size(), 1)),
      productI_(smoothingTaps_.size()),
      productQ_(smoothingTaps_.size()) {
  if (design_.decimation < 1 || !(design_.sampleRate > 0) || design_.channelTaps.empty())
    throw std::invalid_argument(
        "QuadratureDiscriminator: decimation, sample rate or taps out of range");
  const std::vector<float>& h = design_.channelTaps;
  const size_t length = h.size();
  if (length % 2 == 0 || !std::equal(h.begin(), h.end(), h.rbegin()))
    throw std::invalid_argument("QuadratureDiscriminator: channel taps must be odd and symmetric");
  // Mixing down and low-passing the mix is the same as one complex band pass
  // h[k] e^(j w (k - half)) over the real input followed by the mixer
  // e^(-j w (n - half)). The lag product of two outputs d samples apart keeps
  // only the mixer's constant e^(-j w d), so no mixer runs at all, and the
  // band pass is only evaluated where an output is due.
  const size_t half = length / 2;
  const double turnsPerSample = design_.centreHz / design_.sampleRate;
  channelI_.resize(half + 1);
  channelQ_.resize(half + 1);
  for (size_t i = 0; i <= half; ++i) {
    // Window position i (oldest first) meets tap length - 1 - i, which lies
    // half - i after the middle.
    const double turns = turnsPerSample * static_cast<double>(half - i);
    channelI_[i] = static_cast<float>(h[i] * SinTurns(turns + 0.25));
    channelQ_[i] = static_cast<float>(h[i] * SinTurns(turns));
  }
  const double lagTurns = -turnsPerSample * design_.decimation;
  lagRotation_ = {static_cast<float>(SinTurns(lagTurns + 0.25)),
                  static_cast<float>(SinTurns(lagTurns))};
  Reset();
}

void QuadratureDiscriminator::Reset() {
  for (DelayLine<float>* ring : {&input_, &productI_, &productQ_}) ring->Reset();
  phase_ = 0;
  previous_ = {0, 0};
  power_ = 0;
}

bool QuadratureDiscriminator::Step(float x, float& hz) {
  const float* window = input_.Push(x);
  if (++phase_ < design_.decimation) return false;
  phase_ = 0;
  const std::complex<float> banded =
      FoldedDot(channelI_.data(), channelQ_.data(), window, channelI_.size() - 1);
  const std::complex<float> product = NextProduct(banded) * lagRotation_;
  power_ = std::sqrt(product.real() * product.real() + product.imag() * product.imag());
  const double outputRate = design_.sampleRate / design_.decimation;
  hz = static_cast<float>(design_.centreHz + Angle(product.imag(), product.real()) * outputRate /
                                                 (2 * std::numbers::pi));
  return true;
}

std::complex<float> QuadratureDiscriminator::NextProduct(std::complex<float> banded) {
  const std::complex<float> lag = banded * std::conj(previous_);
  previous_ = banded;
  const float* re = productI_.Push(lag.real());
  const float* im = productQ_.Push(lag.imag());
  return Dot(smoothingTaps_.data(), re, smoothingTaps_.data(), im, smoothingTaps_.size());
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
  return (static_cast<double>(design_.channelTaps.size()) - 1) / 2 + d / 2.0 +
         d * (static_cast<double>(smoothingTaps_.size()) - 1) / 2;
}

}  // namespace tolma::dsp
