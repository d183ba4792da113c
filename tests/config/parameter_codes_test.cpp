// Every code of the three mode parameters, also those the dialog never
// writes, read the way the exact decoder has always read it.
#include "config/parameter_codes.h"

#include <gtest/gtest.h>

namespace tolma::config {
namespace {

TEST(ParameterCodes, EveryCodeHasOneMeaning) {
  using L = LockMode;
  using S = SyncDemodulation;
  using F = FaxSync;
  struct Case {
    int16_t code;
    L lock;
    S sync;
    F fax;
  };
  const Case cases[] = {
      {-1, L::Locked, S::InPhase, F::PulsesOnly},
      {0, L::Off, S::Envelope, F::Burst},
      {1, L::Locked, S::InPhase, F::Phasing},
      {2, L::LineLengthCorrected, S::Magnitude, F::PulsesOnly},
      {3, L::Locked, S::Magnitude, F::PulsesOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(LockModeOf(c.code), c.lock);
    EXPECT_EQ(SyncDemodulationOf(c.code), c.sync);
    EXPECT_EQ(FaxSyncOf(c.code), c.fax);
  }
}

}  // namespace
}  // namespace tolma::config
