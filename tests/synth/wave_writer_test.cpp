/*
 * Checks how float samples become 8 and 16 bit PCM and which bytes the encoder puts around them.
 * Two tests call the sample converters directly, one with chosen values and one with a rising
 * ramp. The third encodes three samples at both depths and takes the file apart with the
 * little-endian helpers, so the result does not depend on the byte order of the host.
 */
#include "synth/wave_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tolma::synth {
namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 as an int
  // would run into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WaveWriter, QuantisesToNearestAndClips) {
  struct Case {
    float sample;
    int eight;
    int sixteen;
  };
  // 0.6 / 128 gives 128.6 and so 129 in eight bits, and 153.6 and so 154 in sixteen. 1.0 would
  // give 256 and 32768, one past each range, and is clipped.
  const Case cases[] = {
      {0.0f, 128, 0},           {0.4f / 128, 128, 102},     {0.6f / 128, 129, 154},
      {-0.6f / 128, 127, -154}, {2.5f / 32768, 128, 3},  // halves round away from zero
      {-2.5f / 32768, 128, -3}, {127.4f / 128, 255, 32614}, {1.0f, 255, 32767},
      {-1.0f, 0, -32768},       {1.7f, 255, 32767},         {-40.0f, 0, -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUnsigned8(c.sample), c.eight) << c.sample;
    EXPECT_EQ(ToSigned16(c.sample), c.sixteen) << c.sample;
  }
}

TEST(WaveWriter, OverdriveNeverWraps) {
  // Both start at the bottom of their range. A value that wrapped beyond full scale would drop
  // below its predecessor and fail.
  int last8 = 0, last16 = -32768;
  for (double x = -3; x <= 3; x += 1.0 / 4096) {
    const int v8 = ToUnsigned8(static_cast<float>(x));
    const int v16 = ToSigned16(static_cast<float>(x));
    ASSERT_GE(v8, last8) << x;
    ASSERT_GE(v16, last16) << x;
    last8 = v8;
    last16 = v16;
  }
  EXPECT_EQ(last8, 255);
  EXPECT_EQ(last16, 32767);
}

TEST(WaveWriter, WritesTheCanonicalHeaderAndLittleEndianData) {
  // The second sample is -2, stored as FE FF in sixteen bits; in eight bits it is too small to
  // leave 128.
  const std::vector<float> samples = {0.0f, -2.0f / 32768, 1.0f};
  for (const int bits : {8, 16}) {
    SCOPED_TRACE(bits);
    const auto file = EncodeWave(samples, bits);
    ASSERT_TRUE(file);
    const uint32_t bytesPerSample = bits / 8;
    const uint32_t dataBytes = 3 * bytesPerSample;
    ASSERT_EQ(file->size(), 44 + dataBytes);
    EXPECT_EQ(std::memcmp(file->data(), "RIFF", 4), 0);
    // This size leaves out the first 8 bytes of the file: 16 bits give 6 data bytes, 50 bytes in
    // all and 42 here.
    EXPECT_EQ(Le32(*file, 4), 36 + dataBytes);
    EXPECT_EQ(std::memcmp(file->data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le32(*file, 16), 16u);
    EXPECT_EQ(Le16(*file, 20), 1);  // PCM
    EXPECT_EQ(Le16(*file, 22), 1);  // mono
    EXPECT_EQ(Le32(*file, 24), 11025u);
    EXPECT_EQ(Le32(*file, 28), 11025 * bytesPerSample);
    EXPECT_EQ(Le16(*file, 32), bytesPerSample);
    EXPECT_EQ(Le16(*file, 34), bits);
    EXPECT_EQ(std::memcmp(file->data() + 36, "data", 4), 0);
    EXPECT_EQ(Le32(*file, 40), dataBytes);
    const std::vector<uint8_t> data(file->begin() + 44, file->end());
    if (bits == 8) {
      EXPECT_EQ(data, (std::vector<uint8_t>{128, 128, 255}));
    } else {
      EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0xFE, 0xFF, 0xFF, 0x7F}));
    }
  }
}

}  // namespace
}  // namespace tolma::synth
