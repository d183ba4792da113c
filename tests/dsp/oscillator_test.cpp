// The oscillator against the closed form, and the mixer's shift.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "dsp/oscillator.h"

namespace tolma::dsp {
namespace {

// Steps each oscillator through two million samples and compares it with the phase computed afresh
// from n, so rounding error that built up from step to step would show.
TEST(Oscillator, FollowsTheClosedFormOverLongRuns) {
  for (double hz : {25.0, -137.5, 1500.0, 11025.0 + 100.0}) {
    SCOPED_TRACE(hz);
    Oscillator nco(hz, 11025);
    // 11125 Hz at a rate of 11025 gives the same samples as 100 Hz. fmod keeps the sign, so -137.5
    // still turns backwards.
    const double wrapped = std::fmod(hz, 11025.0);
    for (int n = 0; n < 2'000'000; ++n) {
      const std::complex<float> p = nco.Step();
      if (n % 99991 != 0) continue;
      const double turns = std::fmod(wrapped * n / 11025.0, 1.0);
      ASSERT_NEAR(p.real(), std::cos(2 * std::numbers::pi * turns), 1e-6) << n;
      ASSERT_NEAR(p.imag(), std::sin(2 * std::numbers::pi * turns), 1e-6) << n;
    }
  }
}

TEST(Oscillator, ResetStartsAtPhaseZero) {
  Oscillator nco(440, 11025);
  const std::complex<float> first = nco.Step();
  for (int n = 0; n < 1234; ++n) nco.Step();
  nco.Reset();
  EXPECT_EQ(nco.Step(), first);
  // Step returns the phasor before advancing it, so the first value is exactly 1 + 0j, with no
  // tolerance.
  EXPECT_EQ(first, std::complex<float>(1, 0));
}

TEST(Mix, ShiftsATone) {
  // e^(j 2 pi 100 n) mixed with 25 Hz turns at 125 Hz.
  Oscillator tone(100, 8000), shift(25, 8000), expected(125, 8000);
  for (int n = 0; n < 10000; ++n) {
    const std::complex<double> y = Mix(std::complex<double>(tone.Step()), shift.Step());
    const std::complex<float> e = expected.Step();
    ASSERT_NEAR(y.real(), e.real(), 1e-6);
    ASSERT_NEAR(y.imag(), e.imag(), 1e-6);
  }
}

}  // namespace
}  // namespace tolma::dsp
