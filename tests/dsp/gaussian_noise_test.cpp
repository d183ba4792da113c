/*
 * Draws long fixed-seed sequences and compares their averages with those of the normal
 * distribution, checks that equal seeds repeat exactly, and measures the power of noise added to
 * silence.
 */
#include "dsp/gaussian_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolma::dsp {
namespace {

TEST(GaussianNoise, HasStandardNormalMoments) {
  constexpr int kCount = 400000;
  GaussianNoise noise(7);
  double sum = 0, sum2 = 0, sum4 = 0;
  int beyond3 = 0;
  for (int i = 0; i < kCount; ++i) {
    const double z = noise.Next();
    sum += z;
    sum2 += z * z;
    sum4 += z * z * z * z;
    beyond3 += std::fabs(z) > 3;
  }
  EXPECT_NEAR(sum / kCount, 0, 0.005);
  EXPECT_NEAR(sum2 / kCount, 1, 0.01);
  // The fourth moment tells the shape apart: a uniform variable of the same variance would give
  // 1.8.
  EXPECT_NEAR(sum4 / kCount, 3, 0.06);
  // Tails: P(|z| > 3) = 0.0027.
  EXPECT_NEAR(static_cast<double>(beyond3) / kCount, 0.0027, 0.0004);
}

TEST(GaussianNoise, SequenceDependsOnTheSeedAlone) {
  GaussianNoise a(42), b(42), c(43);
  int differ = 0;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.Next();
    ASSERT_EQ(x, b.Next());
    differ += x != c.Next();
  }
  EXPECT_EQ(differ, 1000);
}

TEST(GaussianNoise, AddsThePowerTheSnrAsksFor) {
  for (const double snr : {-3.0, 0.0, 10.0, 30.0}) {
    std::vector<float> samples(200000, 0.0f);
    AddWhiteNoise(samples, 0.25, snr, 5);
    // The samples start at zero, so their mean power is the noise alone: 10 dB below 0.25 is
    // 0.025.
    EXPECT_NEAR(MeanPower(samples) / (0.25 / std::pow(10, snr / 10)), 1, 0.01) << snr << " dB";
  }
}

}  // namespace
}  // namespace tolma::dsp
