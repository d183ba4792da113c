// Raw samples to the decoder's floats, against the sample value itself.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "acquisition/convert_block.h"
#include "engine/decoder_state.h"

namespace tolma {
namespace {

constexpr int kBlock = engine::kBlockSamples;
// Usual scales, scales whose quotients round, and scales at and past the
// ends of the float range, where the conversion must still round as the
// double formula does.
const float kScales[] = {128.0f,
                         static_cast<float>(128.0 / 1.5),
                         1.0f,
                         3.0f,
                         0.37f,
                         -7.1f,
                         1e29f,
                         3e35f,
                         1e-29f,
                         1e-37f,
                         1e-40f,
                         0.0f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};

// Bit for bit, so that NaNs and the signs of zeros count too.
uint32_t Bits(float v) {
  return std::bit_cast<uint32_t>(v);
}

TEST(ConvertBlock, EightBitSamplesAreOffsetBinary) {
  std::vector<uint8_t> raw(kBlock);
  for (int i = 0; i < kBlock; ++i) raw[i] = static_cast<uint8_t>(i * 7);
  raw[0] = 0;
  raw[1] = 255;
  raw[2] = 128;
  for (const float scale : kScales) {
    SCOPED_TRACE(scale);
    std::array<float, kBlock> out{};
    acquisition::ConvertBlock(raw.data(), 1, scale, out.data());
    for (int i = 0; i < kBlock; ++i) {
      ASSERT_EQ(Bits(out[i]),
                Bits(static_cast<float>((static_cast<int>(raw[i]) - 128) / double{scale})))
          << "sample " << i;
    }
  }
  std::array<float, kBlock> out{};
  acquisition::ConvertBlock(raw.data(), 1, 128.0f, out.data());
  EXPECT_EQ(out[0], -1.0f);
  EXPECT_EQ(out[1], 127.0f / 128);
  EXPECT_EQ(out[2], 0.0f);
}

// Every 16-bit value, little-endian, over eight blocks.
TEST(ConvertBlock, SixteenBitSamplesAreSignedLittleEndian) {
  for (const float scale : kScales) {
    SCOPED_TRACE(scale);
    for (int block = 0; block < 8; ++block) {
      std::vector<uint8_t> raw(2 * kBlock);
      std::vector<int16_t> values(kBlock);
      for (int i = 0; i < kBlock; ++i) {
        values[i] = static_cast<int16_t>(-32768 + block * kBlock + i);
        const auto u = static_cast<uint16_t>(values[i]);
        raw[2 * i] = static_cast<uint8_t>(u & 0xFF);
        raw[2 * i + 1] = static_cast<uint8_t>(u >> 8);
      }
      std::array<float, kBlock> out{};
      acquisition::ConvertBlock(raw.data(), 2, scale, out.data());
      for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(Bits(out[i]), Bits(static_cast<float>(values[i] / 256.0 / double{scale})))
            << "value " << values[i];
      }
    }
  }
  const uint8_t extremes[2 * kBlock] = {0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF, 0x01, 0x00};
  std::array<float, kBlock> out{};
  acquisition::ConvertBlock(extremes, 2, 128.0f, out.data());
  EXPECT_EQ(out[0], -1.0f);
  EXPECT_EQ(out[1], static_cast<float>(32767.0 / 32768));
  EXPECT_EQ(out[2], static_cast<float>(-1.0 / 32768));
  EXPECT_EQ(out[3], static_cast<float>(1.0 / 32768));
}

}  // namespace
}  // namespace tolma
