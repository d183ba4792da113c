#include "dsp/quadrature_discriminator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace tolma::dsp {
namespace {

constexpr double kRate = 11025;

QuadratureDiscriminator FaxDiscriminator() {
  return QuadratureDiscriminator(DesignQuadratureDiscriminator({.centreHz = 1900,
                                                                .halfBandwidthHz = 1200,
                                                                .smoothingHz = 1200,
                                                                .sampleRate = kRate,
                                                                .decimation = 2}));
}

// A tone that steps from one frequency to another at sample `step`, phase continuous.
std::vector<float> Tone(double hz, double laterHz, size_t step, size_t count, double amplitude) {
  std::vector<float> x(count);
  double phase = 0;
  for (size_t n = 0; n < count; ++n) {
    x[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * phase));
    phase += (n < step ? hz : laterHz) / kRate;
  }
  return x;
}

std::vector<float> Frequencies(QuadratureDiscriminator& d, const std::vector<float>& x) {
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
      for (size_t i = 100; i < hz.size(); ++i) ASSERT_NEAR(hz[i], tone, 0.5) << i;
      // The channel passes the fax swing, rolling off toward its edges.
      if (std::fabs(tone - 1900) <= 400) {
        EXPECT_NEAR(d.Power(), amplitude * amplitude / 4, amplitude * amplitude / 4 * 0.2);
      }
    }
  }
}

TEST(QuadratureDiscriminator, DelayIsWhereAStepCrossesHalfway) {
  QuadratureDiscriminator d = FaxDiscriminator();
  const size_t step = 2001;
  const std::vector<float> hz = Frequencies(d, Tone(1500, 2300, step, 4000, 0.5));
  // Output i is written at input sample 2 i + 1; find where it crosses 1900 Hz.
  size_t i = 500;
  while (hz[i + 1] < 1900) ++i;
  const double crossing = i + (1900 - hz[i]) / (hz[i + 1] - hz[i]);
  EXPECT_NEAR(2 * crossing + 1 - d.Delay(), static_cast<double>(step), 1.5);
}

TEST(QuadratureDiscriminator, SilenceReadsAsNoPowerAndBlocksChangeNothing) {
  QuadratureDiscriminator d = FaxDiscriminator();
  const std::vector<float> silence(500, 0.0f);
  Frequencies(d, silence);
  EXPECT_EQ(d.Power(), 0.0f);

  const std::vector<float> x = Tone(1600, 2100, 777, 3001, 0.3);
  d.Reset();
  const std::vector<float> whole = Frequencies(d, x);
  d.Reset();
  std::vector<float> pieces;
  float hz = 0;
  for (float v : x)
    if (d.Step(v, hz)) pieces.push_back(hz);
  EXPECT_EQ(pieces, whole);
}

TEST(QuadratureDiscriminator, RefusesDesignsThatCannotBeBuilt) {
  EXPECT_THROW(DesignQuadratureDiscriminator({.centreHz = 1900,
                                              .halfBandwidthHz = 0,
                                              .smoothingHz = 1200,
                                              .sampleRate = kRate,
                                              .decimation = 2}),
               std::invalid_argument);
  EXPECT_THROW(DesignQuadratureDiscriminator({.centreHz = 1900,
                                              .halfBandwidthHz = 3000,
                                              .smoothingHz = 1200,
                                              .sampleRate = kRate,
                                              .decimation = 2}),
               std::invalid_argument);
  EXPECT_THROW(DesignQuadratureDiscriminator({.centreHz = 1900,
                                              .halfBandwidthHz = 1200,
                                              .smoothingHz = 1200,
                                              .sampleRate = kRate,
                                              .decimation = 0}),
               std::invalid_argument);
  EXPECT_THROW(DesignQuadratureDiscriminator({.centreHz = 1900,
                                              .halfBandwidthHz = 1200,
                                              .smoothingHz = -1,
                                              .sampleRate = kRate,
                                              .decimation = 2}),
               std::invalid_argument);
  EXPECT_THROW(DesignQuadratureDiscriminator({.centreHz = NAN,
                                              .halfBandwidthHz = 1200,
                                              .smoothingHz = 1200,
                                              .sampleRate = kRate,
                                              .decimation = 2}),
               std::invalid_argument);
  // The channel is folded on its middle tap.
  for (const std::vector<float>& taps :
       {std::vector<float>{0.5f, 0.5f}, std::vector<float>{0.2f, 0.5f, 0.3f}}) {
    QuadratureDiscriminatorDesign d = DesignQuadratureDiscriminator({.centreHz = 1900,
                                                                     .halfBandwidthHz = 1200,
                                                                     .smoothingHz = 1200,
                                                                     .sampleRate = kRate,
                                                                     .decimation = 2});
    d.channelTaps = taps;
    EXPECT_THROW(QuadratureDiscriminator{d}, std::invalid_argument);
  }
}

}  // namespace
}  // namespace tolma::dsp
