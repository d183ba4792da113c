/*
 * Checks that DecodePgm reverses EncodePgm, brings other maxvals to 0..255, and answers malformed
 * input with an error text and no picture.
 */
#include "synth/pgm_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolma::synth {
namespace {

// Copies by length, so zero bytes inside the text are kept.
std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(PgmFile, RoundTrips) {
  GreyPicture p = GreyPicture::Filled(3, 2, 0);
  p.pixels = {0, 10, 255, 7, 128, 9};
  const std::vector<uint8_t> bytes = EncodePgm(p);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 11), "P5\n3 2\n255\n");
  const PgmDecodeResult back = DecodePgm(bytes);
  ASSERT_TRUE(back.picture) << back.error;
  EXPECT_EQ(*back.picture, p);
}

TEST(PgmFile, ReadsCommentsAndScalesOtherMaxvals) {
  const PgmDecodeResult small = DecodePgm(Bytes("P5 # made by hand\n2 # wide\n1\n15\n\x0f\x07"));
  ASSERT_TRUE(small.picture) << small.error;
  // 15 is full scale and gives 255; 7 gives 7 * 255 / 15 = 119.
  EXPECT_EQ(small.picture->pixels, (std::vector<uint8_t>{255, 119}));

  // The explicit length of 17 keeps the final zero byte, which would otherwise end the string.
  const PgmDecodeResult wide =
      DecodePgm(Bytes(std::string("P5\n2 1\n65535\n\xff\xff\x80\x00", 17)));
  ASSERT_TRUE(wide.picture) << wide.error;
  // Samples above maxval 255 take two bytes, high byte first: 0x8000 scales to 127.502 and rounds
  // to 128.
  EXPECT_EQ(wide.picture->pixels, (std::vector<uint8_t>{255, 128}));
}

TEST(PgmFile, RejectsMalformedFilesWithoutReadingPastThem) {
  // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so the size check needs a wider product.
  const std::string cases[] = {
      "",
      "P2\n1 1\n255\n0",         // ASCII PGM
      "P5\n0 1\n255\n",          // no columns
      "P5\n2 2\n255\n\x01\x02",  // truncated
      "P5\n1 1\n0\n\x01",        // maxval 0
      "P5\n1 1\n70000\n\x01",    // maxval too big
      "P5\n1 1\n255",            // no byte ends the header
      "P5\n99999999 99999999\n255\n",
      "P5\n65536 65536\n255\n\x01",
      "P5\n2 x\n255\n\x01\x02",
  };
  for (const std::string& c : cases) {
    const PgmDecodeResult r = DecodePgm(Bytes(c));
    EXPECT_FALSE(r.picture) << c;
    EXPECT_FALSE(r.error.empty()) << c;
  }
}

}  // namespace
}  // namespace tolma::synth
