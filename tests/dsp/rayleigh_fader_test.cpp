// The fader's statistics: Rayleigh envelope, mean power 1, the Doppler spread
// asked for; and its sequence fixed by the seed.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "dsp/rayleigh_fader.h"

namespace tolma::dsp {
namespace {

constexpr double kFs = 1000;

std::vector<std::complex<float>> Fade(double spreadHz, uint64_t seed, size_t count) {
  RayleighFader fader(DesignRayleighFader(spreadHz, kFs), seed);
  std::vector<std::complex<float>> g(count);
  for (auto& v : g) v = fader.Step();
  return g;
}

TEST(RayleighFader, EnvelopeIsRayleighWithPowerOne) {
  const uint64_t seed = 11;
  const std::vector<std::complex<float>> g = Fade(2, seed, 4'000'000);  // 8000 spreads long
  double power = 0;
  // P(|g|^2 < x) = 1 - e^-x for a Rayleigh envelope of mean power 1.
  const double levels[] = {0.01, 0.1, 0.5, 1, 2, 4};
  double below[6] = {};
  for (const auto& v : g) {
    const double p = std::norm(std::complex<double>(v));
    power += p;
    for (int i = 0; i < 6; ++i) below[i] += p < levels[i];
  }
  EXPECT_NEAR(power / g.size(), 1, 0.05) << "seed " << seed;
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(below[i] / g.size(), 1 - std::exp(-levels[i]), 0.02)
        << "|g|^2 < " << levels[i] << ", seed " << seed;
}

// A Gaussian spectrum of standard deviation s has the autocorrelation
// exp(-2 pi^2 s^2 t^2); the spread 2 s is read back from it.
TEST(RayleighFader, DopplerSpreadIsTheOneAskedFor) {
  for (double spread : {0.1, 0.5, 1.0, 5.0}) {
    SCOPED_TRACE(spread);
    const uint64_t seed = 3;
    const size_t count = static_cast<size_t>(kFs * 4000 / spread);
    const std::vector<std::complex<float>> g = Fade(spread, seed, count);
    const auto lag = static_cast<size_t>(kFs * 0.25 / spread);
    std::complex<double> r = 0;
    double p = 0;
    for (size_t n = 0; n + lag < g.size(); ++n) {
      r += std::complex<double>(g[n + lag]) * std::conj(std::complex<double>(g[n]));
      p += std::norm(std::complex<double>(g[n]));
    }
    const double rho = r.real() / p;
    const double t = static_cast<double>(lag) / kFs;
    const double sigma = std::sqrt(-std::log(rho)) / (std::sqrt(2.0) * std::numbers::pi * t);
    EXPECT_NEAR(2 * sigma / spread, 1, 0.1) << "seed " << seed;
    // No mean: the phase turns uniformly.
    EXPECT_LT(std::abs(r.imag() / p), 0.1) << "seed " << seed;
  }
}

TEST(RayleighFader, SequenceDependsOnTheSeedAloneAndResetRestartsIt) {
  const RayleighFaderDesign d = DesignRayleighFader(0.5, kFs);
  RayleighFader a(d, 7), b(d, 7), c(d, 8);
  std::vector<std::complex<float>> first;
  bool differs = false;
  for (int n = 0; n < 5000; ++n) {
    first.push_back(a.Step());
    ASSERT_EQ(first.back(), b.Step());
    differs |= first.back() != c.Step();
  }
  EXPECT_TRUE(differs);
  a.Reset();
  for (int n = 0; n < 5000; ++n) ASSERT_EQ(a.Step(), first[static_cast<size_t>(n)]);
}

TEST(RayleighFader, RefusesSpreadsItCannotShape) {
  for (double spread : {0.0, -1.0, 1000.0 / 64, std::nan("")})
    EXPECT_THROW(DesignRayleighFader(spread, kFs), std::invalid_argument) << spread;
}

}  // namespace
}  // namespace tolma::dsp
