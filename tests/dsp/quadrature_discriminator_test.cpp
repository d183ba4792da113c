/*
 * Checks a discriminator that turns a sampled tone into its frequency in hertz, with a power
 * reading beside it, one output for every decimation-th input. Each test designs the filters from
 * parameters, builds a discriminator on them and feeds it synthetic tones, by block through
 * Process or by sample through Step. The results are held against the known tone, the reported
 * delay, or a slow reference in double precision that uses the same taps. The discriminator
 * carries filter history and decimation phase from call to call, so tests take a new one or call
 * Reset before a fresh signal.
 */
#include "dsp/quadrature_discriminator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

namespace tolma::dsp {
namespace {

constexpr double kRate = 11025;

// The channel spans 1900 - 1200 to 1900 + 1200, that is 700 to 3100 Hz, which holds all the tones
// of the level test. Decimation 2 gives 5512.5 outputs a second.
constexpr QuadratureDiscriminatorParams kFaxParams{.centreHz = 1900,
                                                   .halfBandwidthHz = 1200,
                                                   .smoothingHz = 1200,
                                                   .sampleRate = kRate,
                                                   .decimation = 2};

QuadratureDiscriminator FaxDiscriminator() {
  return QuadratureDiscriminator(DesignQuadratureDiscriminator(kFaxParams));
}

// A tone that steps from one frequency to another at sample `step`, phase continuous.
std::vector<float> Tone(double hz, double laterHz, size_t step, size_t count, double amplitude) {
  std::vector<float> x(count);
  double phase = 0;
  for (size_t n = 0; n < count; ++n) {
    x[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * phase));
    // Phase is counted in turns and accumulated, so a change of frequency alters only the
    // increment and the wave has no jump at the step.
    phase += (n < step ? hz : laterHz) / kRate;
  }
  return x;
}

std::vector<float> Frequencies(QuadratureDiscriminator& d, const std::vector<float>& x) {
  // One spare place covers a call that starts partway through a decimation cycle and so yields one
  // output more than the plain quotient. The resize then trims to the count Process returns.
  std::vector<float> hz(x.size() / static_cast<size_t>(d.Decimation()) + 1);
  hz.resize(d.Process(x, hz));
  return hz;
}

TEST(QuadratureDiscriminator, ReadsTheToneFrequencyAcrossTheBandAtAnyLevel) {
  for (const double tone : {1000.0, 1500.0, 1900.0, 2300.0, 2800.0}) {
    for (const double amplitude : {0.01, 0.7}) {
      SCOPED_TRACE(testing::Message() << tone << " Hz at " << amplitude);
      QuadratureDiscriminator d = FaxDiscriminator();
      const std::vector<float> hz = Frequencies(d, Tone(tone, tone, 0, 4000, amplitude));
      ASSERT_EQ(hz.size(), 2000u);
      // The first 100 outputs, 200 input samples here, are skipped while the filters fill.
      for (size_t i = 100; i < hz.size(); ++i) ASSERT_NEAR(hz[i], tone, 0.5) << i;
      // The channel passes the fax swing, rolling off toward its edges.
      if (std::fabs(tone - 1900) <= 400) {
        // Mixing a real sine of amplitude a down to baseband leaves a/2, and the product of two
        // neighbouring samples has magnitude a squared over 4: 0.7 gives 0.1225, allowed to vary
        // by 20%.
        EXPECT_NEAR(d.Power(), amplitude * amplitude / 4, amplitude * amplitude / 4 * 0.2);
      }
    }
  }
}

QuadratureDiscriminatorDesign Design(int decimation) {
  return DesignQuadratureDiscriminator({.centreHz = 1900,
                                        .halfBandwidthHz = 700,
                                        .smoothingHz = 900,
                                        .sampleRate = kRate,
                                        .decimation = decimation});
}

// The step's midpoint comes out Delay() input samples after the step, for
// every decimation and every phase of the step against the outputs.
TEST(QuadratureDiscriminator, DelayIsWhereAStepCrossesHalfway) {
  for (const int decimation : {1, 2, 3}) {
    // Three consecutive steps meet every remainder modulo 1, 2 and 3, so the step falls at each
    // position within a decimation cycle.
    for (const size_t step : {2001u, 2002u, 2003u}) {
      SCOPED_TRACE(testing::Message() << "decimation " << decimation << ", step at " << step);
      QuadratureDiscriminator d(Design(decimation));
      const std::vector<float> hz = Frequencies(d, Tone(1500, 2300, step, 6000, 0.5));
      // Starting past the filters' fill keeps a stray early reading above 1900 from being taken
      // for the crossing.
      size_t i = 100;
      while (hz[i + 1] < 1900) ++i;
      // Linear interpolation between the two outputs around 1900: readings of 1800 and 2000 put
      // the crossing at i + 0.5.
      const double crossing = static_cast<double>(i) + (1900 - hz[i]) / (hz[i + 1] - hz[i]);
      // Output i is written at input sample (i + 1) decimation - 1.
      const double written = (crossing + 1) * decimation - 1;
      EXPECT_NEAR(written - d.Delay(), static_cast<double>(step), 0.3);
    }
  }
}

// The textbook discriminator, in double: mix down, low-pass the complex
// baseband, keep every decimation-th sample, multiply each by the conjugate
// of the one before, smooth that product and take its angle.
struct Reference {
  std::vector<double> hz;
  std::vector<double> power;
};

Reference PlainDiscriminator(const QuadratureDiscriminatorDesign& design,
                             const std::vector<float>& x) {
  const double w = 2 * std::numbers::pi * design.centreHz / design.sampleRate;
  std::vector<std::complex<double>> mixed(x.size());
  for (size_t n = 0; n < x.size(); ++n)
    mixed[n] = static_cast<double>(x[n]) * std::polar(1.0, -w * static_cast<double>(n));
  // Samples before the start count as zero, as in a filter whose history is empty.
  const auto fir = [](const std::vector<float>& taps, const auto& in, size_t n) {
    std::complex<double> y = 0;
    for (size_t k = 0; k < taps.size() && k <= n; ++k)
      y += static_cast<double>(taps[k]) * in[n - k];
    return y;
  };
  const auto d = static_cast<size_t>(design.decimation);
  std::vector<std::complex<double>> products;
  std::complex<double> previous = 0;
  // The first output needs d inputs: decimation 3 keeps samples 2, 5, 8 and so on, which makes
  // 1000 outputs from 3000 inputs.
  for (size_t n = d - 1; n < x.size(); n += d) {
    const std::complex<double> baseband = fir(design.channelTaps, mixed, n);
    products.push_back(baseband * std::conj(previous));
    previous = baseband;
  }
  Reference r;
  const double outputRate = design.sampleRate / design.decimation;
  for (size_t k = 0; k < products.size(); ++k) {
    const std::complex<double> smoothed = fir(design.smoothingTaps, products, k);
    // The angle is the phase advance between kept samples. At decimation 3 the output rate is 3675
    // Hz, so a quarter turn means 918.75 Hz above the centre.
    r.hz.push_back(design.centreHz + std::arg(smoothed) * outputRate / (2 * std::numbers::pi));
    r.power.push_back(std::abs(smoothed));
  }
  return r;
}

TEST(QuadratureDiscriminator, MatchesThePlainDiscriminator) {
  // A tone swept across the band, fading in and out, over noise.
  std::vector<float> x(3000);
  double phase = 0;
  // A fixed seed gives the same noise on every run; the unsigned arithmetic wraps by definition,
  // and the upper 24 bits scale to between -0.01 and 0.01.
  uint32_t state = 5;
  for (size_t n = 0; n < x.size(); ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double amplitude = 0.4 + 0.3 * std::sin(2 * std::numbers::pi * 7 * t);
    state = state * 1664525u + 1013904223u;
    const double noise = 0.02 * (static_cast<double>(state >> 8) / (1 << 24) - 0.5);
    x[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * phase) + noise);
    // The frequency swings between 1500 and 2300 Hz, inside the 1200 to 2600 Hz channel, while the
    // amplitude stays between 0.1 and 0.7 and never fades out entirely.
    phase += (1900 + 400 * std::sin(2 * std::numbers::pi * 23 * t)) / kRate;
  }
  for (const int decimation : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "decimation " << decimation);
    const QuadratureDiscriminatorDesign design = Design(decimation);
    const Reference expected = PlainDiscriminator(design, x);
    QuadratureDiscriminator d(design);
    float hz = 0;
    size_t k = 0;
    for (float v : x) {
      // Step returns true only when it has written an output, so k advances with the outputs and
      // not with the inputs.
      if (!d.Step(v, hz)) continue;
      ASSERT_LT(k, expected.hz.size());
      // Past the start, where the reference's angle of a near-zero product means nothing.
      if (k > 40) {
        ASSERT_NEAR(hz, expected.hz[k], 0.05) << "output " << k;
        ASSERT_NEAR(d.Power(), expected.power[k], 1e-4 * expected.power[k]) << "output " << k;
      }
      ++k;
    }
    // The guard inside the loop catches surplus outputs; this catches missing ones.
    EXPECT_EQ(k, expected.hz.size());
  }
}

TEST(QuadratureDiscriminator, SilenceReadsAsNoPower) {
  QuadratureDiscriminator d = FaxDiscriminator();
  // The frequencies are ignored, since a zero product has no meaningful angle; the power is what
  // tells silence from a tone.
  Frequencies(d, std::vector<float>(500, 0.0f));
  EXPECT_EQ(d.Power(), 0.0f);
}

// Blocks of any size, against the decimation's phase, or a reset and a
// start again, change no output bit.
TEST(QuadratureDiscriminator, BlockSplitAndResetChangeNothing) {
  const std::vector<float> x = Tone(1600, 2100, 777, 3001, 0.3);
  QuadratureDiscriminator reference(Design(3));
  const std::vector<float> whole = Frequencies(reference, x);
  // None of these sizes is a multiple of 3, so block edges fall at every phase of the decimation.
  for (const size_t block : {1u, 2u, 5u}) {
    SCOPED_TRACE(block);
    QuadratureDiscriminator d(Design(3));
    // An unrelated tone dirties the state first: 100 samples leave the filters filled and the
    // decimation one sample into a cycle, and Reset has to clear both.
    Frequencies(d, Tone(2000, 2000, 0, 100, 0.5));
    d.Reset();
    std::vector<float> pieces;
    std::vector<float> out(block / 3 + 1);
    for (size_t start = 0; start < x.size(); start += block) {
      const size_t n = std::min(block, x.size() - start);
      const size_t written = d.Process(std::span(x).subspan(start, n), out);
      // Only the entries just written are taken, because the rest of the buffer may hold values
      // from an earlier block.
      pieces.insert(pieces.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written));
    }
    EXPECT_EQ(pieces, whole);
  }
}

TEST(QuadratureDiscriminator, RefusesDesignsThatCannotBeBuilt) {
  using Params = QuadratureDiscriminatorParams;
  // Each fault spoils one field of a valid set. A half bandwidth of 3000 around 1900 would reach
  // below 0 Hz, and NAN fails every ordered comparison, so a plain range test can miss it.
  const std::function<void(Params&)> faults[] = {
      [](Params& p) { p.halfBandwidthHz = 0; }, [](Params& p) { p.halfBandwidthHz = 3000; },
      [](Params& p) { p.decimation = 0; },      [](Params& p) { p.smoothingHz = -1; },
      [](Params& p) { p.centreHz = NAN; },      [](Params& p) { p.sampleRate = 0; },
  };
  for (size_t i = 0; i < std::size(faults); ++i) {
    Params params = kFaxParams;
    faults[i](params);
    EXPECT_THROW(DesignQuadratureDiscriminator(params), std::invalid_argument) << "fault " << i;
  }
  // The channel is folded on its middle tap.
  for (const std::vector<float>& taps :
       {std::vector<float>{0.5f, 0.5f}, std::vector<float>{0.2f, 0.5f, 0.3f}}) {
    QuadratureDiscriminatorDesign d = DesignQuadratureDiscriminator(kFaxParams);
    // The first set has an even count and so no middle tap; the second has one, but its outer taps
    // differ and cannot be folded together.
    d.channelTaps = taps;
    EXPECT_THROW(QuadratureDiscriminator{d}, std::invalid_argument);
  }
}

}  // namespace
}  // namespace tolma::dsp
