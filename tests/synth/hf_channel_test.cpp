// The HF channel by what it does to signals of known content: levels counted
// in the pass band, the tuning offset, the echo of the second path, Rayleigh
// fading, crashes, and the same samples from the same seed.
#include "synth/hf_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "support/test_paths.h"
#include "synth/signal_measures.h"
#include "synth/signal_options.h"

namespace tolma::synth {
namespace {

constexpr double kFs = kRecordingRate;

std::vector<float> Tone(double hz, double seconds, double amplitude = 0.5) {
  std::vector<float> x(static_cast<size_t>(seconds * kFs));
  for (size_t n = 0; n < x.size(); ++n)
    x[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * n / kFs));
  return x;
}

// An FM signal that sweeps the fax band, like a picture line after line.
std::vector<float> FaxLike(double seconds) {
  std::vector<float> x(static_cast<size_t>(seconds * kFs));
  double phase = 0;
  for (size_t n = 0; n < x.size(); ++n) {
    x[n] = static_cast<float>(0.7 * std::sin(2 * std::numbers::pi * phase));
    phase += (1900 + 400 * std::sin(2 * std::numbers::pi * 3.1 * n / kFs)) / kFs;
  }
  return x;
}

HfChannel ReceiverOnly() {
  HfChannel c;
  c.receiver = true;
  return c;
}

std::vector<float> Passed(const HfChannel& c, uint64_t seed, std::vector<float> x) {
  PassHfChannel(c, seed, x, 0, static_cast<int64_t>(x.size()));
  return x;
}

// Power between 300 and 2700 Hz by averaged Hann-windowed periodograms, a
// measure apart from the channel's own filter.
double BandPower(const std::vector<float>& x) {
  constexpr size_t kBlock = 512;
  const auto first = static_cast<size_t>(std::ceil(kSsbLowHz * kBlock / kFs));
  const auto last = static_cast<size_t>(std::floor(kSsbHighHz * kBlock / kFs));
  std::vector<std::complex<double>> kernel;  // window times the bin's phasor
  for (size_t bin = first; bin <= last; ++bin)
    for (size_t n = 0; n < kBlock; ++n)
      kernel.push_back((0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kBlock)) *
                       std::polar(1.0, -2 * std::numbers::pi * bin * n / kBlock));
  double sum = 0;
  for (size_t start = 0; start + kBlock <= x.size(); start += 2 * kBlock) {
    for (size_t k = 0; k < kernel.size(); k += kBlock) {
      std::complex<double> acc = 0;
      for (size_t n = 0; n < kBlock; ++n) acc += kernel[k + n] * static_cast<double>(x[start + n]);
      sum += std::norm(acc);
    }
  }
  return sum;
}

std::vector<float> Difference(const std::vector<float>& a, const std::vector<float>& b) {
  std::vector<float> d(a.size());
  for (size_t n = 0; n < a.size(); ++n) d[n] = a[n] - b[n];
  return d;
}

TEST(HfChannel, NoiseAndCarrierLevelsCountInThePassBand) {
  HfChannel moderate;
  ApplyHfCondition(HfCondition::Moderate, moderate);
  moderate.offsetHz = 25;
  struct Case {
    const char* name;
    HfChannel channel;
  };
  for (const Case& c : {Case{"white noise alone", {}}, Case{"moderate channel", moderate}}) {
    for (double snr : {-3.0, 10.0}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(snr) + " dB");
      const uint64_t seed = 21;
      const std::vector<float> x = FaxLike(40);
      HfChannel noisy = c.channel;
      noisy.snrBandDb = snr;
      const std::vector<float> clean = Passed(c.channel, seed, x);
      const std::vector<float> noise = Difference(Passed(noisy, seed, x), clean);
      EXPECT_NEAR(10 * std::log10(BandPower(clean) / BandPower(noise)), snr, 0.3)
          << "seed " << seed;
    }
  }

  // A carrier of -10 dB in the band, on a tone of known power.
  HfChannel carrier = ReceiverOnly();
  carrier.carrierHz = 1000;
  const std::vector<float> tone = Tone(1700, 20);
  const std::vector<float> withCarrier = Passed(carrier, 3, tone);
  const std::vector<float> alone = Difference(withCarrier, Passed(ReceiverOnly(), 3, tone));
  EXPECT_NEAR(10 * std::log10(BandPower(alone) / BandPower(tone)), -10, 0.2);
  EXPECT_NEAR(test::ZeroCrossingHz(alone, 0, alone.size()), 1000, 0.1);
}

TEST(HfChannel, TuningOffsetMovesEveryFrequency) {
  for (double offset : {25.0, -100.0, 300.0}) {
    for (double hz : {1000.0, 2000.0}) {
      SCOPED_TRACE(std::to_string(hz) + " Hz moved by " + std::to_string(offset));
      HfChannel c = ReceiverOnly();
      c.offsetHz = offset;
      const std::vector<float> y = Passed(c, 1, Tone(hz, 4));
      const size_t settled = 2000;
      EXPECT_NEAR(test::ZeroCrossingHz(y, settled, y.size() - settled), hz + offset, 0.05);
      // No mirror image: the shifted tone keeps a steady amplitude.
      EXPECT_NEAR(test::Rms(y, settled, y.size() - settled), 0.5 / std::sqrt(2.0), 0.005);
    }
  }
}

// With steady paths the channel is linear and time-invariant: two paths are
// the one path's output plus its copy, delayed and scaled.
TEST(HfChannel, SecondPathIsTheDelayedEcho) {
  // Silence around it, longer than the filters' reach, so the recording's
  // ends cut nothing off.
  std::vector<float> x(400, 0.0f);
  for (float v : FaxLike(3)) x.push_back(v);
  x.resize(x.size() + 400, 0.0f);
  const HfChannel one = ReceiverOnly();
  const std::vector<float> single = Passed(one, 1, x);
  for (double delayMs : {1.0, 2.0, 0.05}) {
    SCOPED_TRACE(delayMs);
    HfChannel two = one;
    two.paths = 2;
    two.delayMs = delayMs;
    two.secondPathDb = -6;
    const std::vector<float> y = Passed(two, 1, x);
    const auto delay = static_cast<size_t>(std::lround(delayMs * kFs / 1000));
    const double second = std::pow(10, -6 / 20.0);
    const double a1 = 1 / std::sqrt(1 + second * second), a2 = second * a1;
    for (size_t n = 0; n < y.size(); ++n) {
      const double expected = a1 * single[n] + (n >= delay ? a2 * single[n - delay] : 0);
      ASSERT_NEAR(y[n], expected, 2e-5) << "sample " << n;
    }
  }
}

TEST(HfChannel, FadingPathGivesARayleighEnvelope) {
  HfChannel c = ReceiverOnly();
  c.dopplerSpreadHz = 2;
  const uint64_t seed = 5;
  const std::vector<float> y = Passed(c, seed, Tone(1500, 300));
  // The envelope of the tone from its power over whole periods (22.05 samples: take 441 = 60
  // periods).
  const size_t window = 441;
  std::vector<double> power;
  double mean = 0;
  for (size_t start = 0; start + window <= y.size(); start += window) {
    double p = 0;
    for (size_t n = start; n < start + window; ++n) p += static_cast<double>(y[n]) * y[n];
    power.push_back(p / window / 0.125);  // relative to the tone's power
    mean += power.back();
  }
  mean /= static_cast<double>(power.size());
  EXPECT_NEAR(mean, 1, 0.15) << "seed " << seed;
  for (double level : {0.1, 0.5, 1.0, 2.0}) {
    double below = 0;
    for (double p : power) below += p < level * mean;
    EXPECT_NEAR(below / static_cast<double>(power.size()), 1 - std::exp(-level), 0.04)
        << "power below " << level << " of the mean, seed " << seed;
  }
}

TEST(HfChannel, CrashesComeAtTheRateAndLevelAskedFor) {
  HfChannel c = ReceiverOnly();
  c.crashesPerMinute = 60;
  c.crashDb = 20;
  const uint64_t seed = 8;
  const std::vector<float> x = Tone(1500, 120, 0.1);  // power 0.005
  const std::vector<float> crashes =
      Difference(Passed(c, seed, x), Passed(ReceiverOnly(), seed, x));
  // Bursts: runs of 1 ms windows above a tenth of the peak power, 50 ms apart at least.
  const size_t window = 11;
  int bursts = 0;
  double loudest = 0;
  size_t lastLoud = 0;
  for (size_t start = 0; start + window <= crashes.size(); start += window) {
    const double p = std::pow(test::Rms(crashes, start, start + window), 2) / 0.005;
    loudest = std::max(loudest, p);
    if (p > 10) {
      if (bursts == 0 || start - lastLoud > 550) ++bursts;
      lastLoud = start;
    }
  }
  EXPECT_GT(bursts, 80) << "seed " << seed;
  EXPECT_LT(bursts, 160) << "seed " << seed;
  // A peak of 20 dB, measured over 1 ms of noise: within a few dB.
  EXPECT_GT(10 * std::log10(loudest), 17) << "seed " << seed;
  EXPECT_LT(10 * std::log10(loudest), 30) << "seed " << seed;
}

TEST(HfChannel, SameSeedSameSamplesAndPartsDrawApart) {
  HfChannel c;
  ApplyHfCondition(HfCondition::Poor, c);
  c.snrBandDb = 8;
  c.crashesPerMinute = 10;
  const std::vector<float> x = FaxLike(5);
  const std::vector<float> a = Passed(c, 4, x);
  EXPECT_EQ(a, Passed(c, 4, x));
  EXPECT_NE(a, Passed(c, 5, x));
  // The crashes draw apart from the fading: the channel without them differs
  // only where a crash was.
  HfChannel quiet = c;
  quiet.crashesPerMinute = 0;
  const std::vector<float> b = Passed(quiet, 4, x);
  size_t same = 0;
  for (size_t n = 0; n < a.size(); ++n) same += a[n] == b[n];
  EXPECT_GT(same, a.size() / 2);
}

}  // namespace
}  // namespace tolma::synth
