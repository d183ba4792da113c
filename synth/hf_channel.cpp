#include "synth/hf_channel.h"

#include <cmath>
#include <complex>
#include <optional>

#include "base/numeric.h"
#include "dsp/fir_filter.h"
#include "dsp/gaussian_noise.h"
#include "dsp/hilbert_transformer.h"
#include "dsp/oscillator.h"
#include "dsp/portable_math.h"
#include "dsp/rayleigh_fader.h"
#include "synth/signal_options.h"
#include "synth/static_crashes.h"

namespace tolma::synth {
namespace {

// 127 taps keep the mirror image of the frequency shift 50 dB down from
// 200 Hz, below the pass band.
constexpr int kHilbertTaps = 127;
// Transitions of about 240 Hz: flat from 420 to 2580 Hz, 74 dB down below
// 180 Hz and above 2820 Hz.
constexpr int kReceiverTaps = 255;
constexpr double kLn10 = 2.302585092994046;

double PowerRatio(double db) {
  return dsp::Exp(db / 10 * kLn10);
}

// Each random part of the channel draws from its own sequence, so adding one
// part leaves the others as they were. The noise keeps the seed itself.
uint64_t StreamSeed(uint64_t seed, uint64_t stream) {
  return seed ^ (0x9E3779B97F4A7C15ull * stream);
}

constexpr uint64_t kCrashStream = 1;
constexpr uint64_t kFirstPathStream = 2;

// Filters in place with the filter's delay taken out, so every sample stays
// at its time.
void FilterAligned(std::span<float> x, const std::vector<float>& taps) {
  dsp::FirFilter filter(taps);
  const auto delay = static_cast<size_t>(filter.Delay());
  for (size_t n = 0; n < x.size() + delay; ++n) {
    const float y = filter.Step(n < x.size() ? x[n] : 0.0f);
    if (n >= delay) x[n - delay] = y;
  }
}

std::vector<std::complex<float>> Analytic(std::span<const float> x) {
  dsp::HilbertTransformer hilbert(dsp::DesignHilbertTransformer(kHilbertTaps));
  const auto delay = static_cast<size_t>(hilbert.Delay());
  std::vector<std::complex<float>> z(x.size());
  for (size_t n = 0; n < x.size() + delay; ++n) {
    const std::complex<float> y = hilbert.Step(n < x.size() ? x[n] : 0.0f);
    if (n >= delay) z[n - delay] = y;
  }
  return z;
}

// One path: its share of the power, its delay, and its fading unless steady.
struct Path {
  double amplitude = 1;
  size_t delay = 0;
  std::optional<dsp::RayleighFader> fader;

  std::complex<double> Gain() {
    return fader ? amplitude * std::complex<double>(fader->Step()) : amplitude;
  }
};

std::vector<Path> MakePaths(const HfChannel& c, uint64_t seed) {
  const double second = c.paths == 2 ? PowerRatio(c.secondPathDb) : 0;
  std::vector<Path> paths(c.paths == 2 ? 2 : 1);
  paths[0].amplitude = std::sqrt(1 / (1 + second));
  if (paths.size() == 2) {
    paths[1].amplitude = std::sqrt(second / (1 + second));
    paths[1].delay =
        static_cast<size_t>(TruncTo<int64_t>(std::round(c.delayMs / 1000 * kRecordingRate)));
  }
  if (c.dopplerSpreadHz > 0) {
    const dsp::RayleighFaderDesign design =
        dsp::DesignRayleighFader(c.dopplerSpreadHz, kRecordingRate);
    for (size_t i = 0; i < paths.size(); ++i)
      paths[i].fader.emplace(design, StreamSeed(seed, kFirstPathStream + i));
  }
  return paths;
}

// The paths summed and shifted by the tuning offset, back as real audio.
void ThroughPaths(const HfChannel& c, uint64_t seed, std::vector<float>& samples) {
  const std::vector<std::complex<float>> z = Analytic(samples);
  std::vector<Path> paths = MakePaths(c, seed);
  dsp::Oscillator offset(c.offsetHz, kRecordingRate);
  for (size_t n = 0; n < z.size(); ++n) {
    std::complex<double> sum = 0;
    for (Path& p : paths) {
      const std::complex<double> gain = p.Gain();
      if (n >= p.delay) sum += gain * std::complex<double>(z[n - p.delay]);
    }
    samples[n] = F(dsp::Mix(sum, offset.Step()).real());
  }
}

void AddCarrier(std::span<float> samples, double hz, double power) {
  const double amplitude = std::sqrt(2 * power);
  for (size_t n = 0; n < samples.size(); ++n)
    samples[n] =
        F(samples[n] + amplitude * dsp::SinTurns(static_cast<double>(n) * hz / kRecordingRate));
}

std::vector<float> ReceiverTaps() {
  return dsp::DesignBandPass(kSsbLowHz, kSsbHighHz, kRecordingRate, kReceiverTaps);
}

// The share of white noise's power that the pass band keeps: the sum of the
// receiver filter's squared taps. Noise and crashes are scaled by it, so
// their levels count in the pass band like the signal's.
double PassBandShare() {
  double kept = 0;
  for (float t : ReceiverTaps()) kept += static_cast<double>(t) * t;
  return kept;
}

void AddPassBandNoise(std::span<float> samples, double power, uint64_t seed) {
  const double rms = std::sqrt(power / PassBandShare());
  dsp::GaussianNoise random(seed);
  for (float& s : samples) s = F(s + rms * random.Next());
}

}  // namespace

void ApplyHfCondition(HfCondition condition, HfChannel& c) {
  struct Values {
    double delayMs, spreadHz;
  };
  constexpr Values kValues[] = {{0.5, 0.1}, {1, 0.5}, {2, 1}};
  const Values& v = kValues[static_cast<int>(condition)];
  c.receiver = true;
  c.paths = 2;
  c.delayMs = v.delayMs;
  c.dopplerSpreadHz = v.spreadHz;
}

double PassBandPower(std::span<const float> samples, int64_t begin, int64_t end) {
  std::vector<float> band(samples.begin(), samples.end());
  FilterAligned(band, ReceiverTaps());
  return dsp::MeanPower(std::span<const float>(band).subspan(static_cast<size_t>(begin),
                                                             static_cast<size_t>(end - begin)));
}

void PassHfChannel(const HfChannel& c, uint64_t seed, std::vector<float>& samples, int64_t begin,
                   int64_t end) {
  if (c.receiver) ThroughPaths(c, seed, samples);
  const double signalPower = PassBandPower(samples, begin, end);
  if (c.receiver) {
    if (c.carrierHz) AddCarrier(samples, *c.carrierHz, signalPower * PowerRatio(c.carrierDb));
    AddStaticCrashes(samples, kRecordingRate, c.crashesPerMinute,
                     signalPower * PowerRatio(c.crashDb) / PassBandShare(),
                     StreamSeed(seed, kCrashStream));
  }
  if (c.snrBandDb) AddPassBandNoise(samples, signalPower / PowerRatio(*c.snrBandDb), seed);
  if (c.receiver) FilterAligned(samples, ReceiverTaps());
}

}  // namespace tolma::synth
