// Full-scale floats become WAV samples by rounding to nearest, and anything
// past either end of the range is held there and counted, never wrapped.
#include "conversion/sample_quantiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolma {
namespace {

struct QuantiseCase {
  float in;
  int out8;  // unsigned, 128 is zero
  int out16;
  bool clipped8;
  bool clipped16;
};

TEST(SampleQuantiser, RoundsToNearestAndClipsAtBothEnds) {
  const float half8 = 0.5f / 128;
  const float half16 = 0.5f / 32768;
  const QuantiseCase cases[] = {
      {0.0f, 128, 0, false, false},
      {half8, 129, 128, false, false},  // halves go away from zero
      {-half8, 127, -128, false, false},
      {0.49f / 128, 128, 125, false, false},
      {half16, 128, 1, false, false},
      {-half16, 128, -1, false, false},
      {127.0f / 128, 255, 32512, false, false},
      {-1.0f, 0, -32768, false, false},
      {1.0f, 255, 32767, true, true},  // +1 is one step past the top
      {32767.4f / 32768, 255, 32767, true, false},
      {1.5f, 255, 32767, true, true},
      {-7.0f, 0, -32768, true, true},
      {INFINITY, 255, 32767, true, true},
      {NAN, 128, 0, true, true},
  };
  for (const QuantiseCase& c : cases) {
    SCOPED_TRACE(c.in);
    conversion::SampleQuantiser q8(8);
    conversion::SampleQuantiser q16(16);
    uint8_t b8 = 0;
    uint8_t b16[2] = {};
    q8.Quantise({&c.in, 1}, &b8);
    q16.Quantise({&c.in, 1}, b16);
    EXPECT_EQ(b8, c.out8);
    EXPECT_EQ(static_cast<int16_t>(b16[0] | (b16[1] << 8)), c.out16);
    EXPECT_EQ(q8.ClippedSamples(), c.clipped8 ? 1 : 0);
    EXPECT_EQ(q16.ClippedSamples(), c.clipped16 ? 1 : 0);
  }
}

}  // namespace
}  // namespace tolma
