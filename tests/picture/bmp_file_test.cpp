// BMP bytes of finished pictures against the file layout, field by field.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/decoder_fixture.h"
#include "picture/bmp_file.h"
#include "support/test_paths.h"

namespace tolma::picture {
namespace {

// Takes the low byte first, as BMP fields are stored, so the bytes 0x34, 0x12 give 0x1234. There
// is no range check: callers settle the file's size before they read from it.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8;
}
// U16 returns an unsigned 32-bit value, so shifting the upper half by 16 can't overflow a signed
// int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

// A run's picture of `rows` rows, finished as the decoder finishes it, with
// marker bytes at the start and end of the data rows.
void FinishedPicture(test::DecoderRun& run, int16_t pictureMode, int16_t width, int16_t rows) {
  // Mode and width go in before SetUp, as the row stride the tests expect depends on both.
  run.parameters().pictureMode = pictureMode;
  run.parameters().pixelsPerLine = width;
  // A failed ASSERT leaves this helper only, not the test that called it, and it needs the
  // function to return void.
  ASSERT_EQ(run.SetUp(), 0);
  // The row count is set by hand, so no recording has to be decoded to get a picture of a chosen
  // height.
  run.decoder().progress().pictureLineCount = rows;
  run.decoder().FinishPicture();
  PictureStore& pic = run.picture();
  pic.bits[static_cast<size_t>(pic.bitsOffset)] = 0xA5;
  // The last byte of the last row, padding included. Together with the first marker it shows
  // whether the encoder starts at bitsOffset and stops exactly at the end of the rows.
  pic.bits[static_cast<size_t>(pic.bitsOffset + rows * pic.rowStride - 1)] = 0x5A;
}

TEST(BitmapFile, LayoutForEachDepth) {
  struct Case {
    int16_t pictureMode;
    int16_t width, rows;
    uint32_t rowStride, offBits, coloursUsed;
  };
  // Strides are whole bytes rounded up to four: 1001 pixels of 4 bits need 501 bytes and take 504.
  // Offsets are 14 + 40 header bytes plus 4 for each possible colour, so 54 + 4 * 16 = 118, even
  // where fewer colours are used.
  const Case cases[] = {
      {0, 1000, 700, 1000, 1078, 200},
      {1, 1001, 5, 1004, 1078, 224},
      {8, 1001, 3, 504, 118, 16},
      {4, 1001, 9, 128, 62, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.pictureMode);
    test::DecoderRun run;
    FinishedPicture(run, c.pictureMode, c.width, c.rows);
    const PictureStore& pic = run.picture();
    ASSERT_EQ(static_cast<uint32_t>(pic.rowStride), c.rowStride);
    BmpFileHeader fh;
    const std::vector<uint8_t> f = EncodeBitmapFile(pic, fh);

    // For the 4-bit case this is 118 + 3 * 504 = 1630.
    const uint32_t size = c.offBits + c.rows * c.rowStride;
    ASSERT_EQ(f.size(), size);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(U32(f, 2), size);
    EXPECT_EQ(U32(f, 6), 0u);
    EXPECT_EQ(U32(f, 10), c.offBits);
    EXPECT_EQ(U32(f, 14), 40u);
    EXPECT_EQ(U32(f, 18), static_cast<uint32_t>(c.width));
    // A positive height means the rows are stored bottom-up.
    EXPECT_EQ(U32(f, 22), static_cast<uint32_t>(c.rows));
    EXPECT_EQ(U16(f, 26), 1u);
    EXPECT_EQ(U16(f, 28), static_cast<uint32_t>(pic.bitsPerPixel));
    EXPECT_EQ(U32(f, 30), 0u);
    EXPECT_EQ(U32(f, 34), c.rows * c.rowStride);
    EXPECT_EQ(U32(f, 38), 0u);
    EXPECT_EQ(U32(f, 42), 0u);
    EXPECT_EQ(U32(f, 46), c.coloursUsed);
    EXPECT_EQ(U32(f, 50), c.coloursUsed);
    // Every slot of 2^bitsPerPixel, whatever biClrUsed says.
    for (uint32_t i = 0; 54 + 4 * i < c.offBits; ++i) {
      const RgbQuad& q = pic.colourTable[i];
      // The fourth byte is expected as a plain 0, not as the table's reserved value.
      ASSERT_EQ(std::vector<uint8_t>(f.begin() + 54 + 4 * i, f.begin() + 58 + 4 * i),
                (std::vector<uint8_t>{q.blue, q.green, q.red, 0}))
          << "colour " << i;
    }
    EXPECT_EQ(f[c.offBits], 0xA5);
    EXPECT_EQ(f.back(), 0x5A);
    // The header is an output too: the encoder leaves the size and offset it wrote in the caller's
    // copy.
    EXPECT_EQ(fh.bfSize, size);
    EXPECT_EQ(fh.bfOffBits, c.offBits);
  }
}

TEST(BitmapFile, GreyPictureOf1000By700) {
  test::DecoderRun run;
  FinishedPicture(run, 0, 1000, 700);
  BmpFileHeader fh;
  const std::vector<uint8_t> f = EncodeBitmapFile(run.picture(), fh);
  // 1078 bytes of headers and colours plus 700 rows of 1000.
  EXPECT_EQ(f.size(), 701078u);
  EXPECT_EQ(U32(f, 34), 700000u);
  // The first 200 slots are the grey ramp, white being 254.
  EXPECT_EQ(f[54 + 4 * 199], 254);
  EXPECT_EQ(f[54 + 4 * 199 + 3], 0);
}

TEST(BitmapFile, ReservedFieldsWrittenBackAsHeld) {
  test::DecoderRun run;
  FinishedPicture(run, 4, 40, 2);
  BmpFileHeader fh;
  // The encoder fills in size and offset itself but takes these two fields from the caller.
  fh.bfReserved1 = 0x1234;
  fh.bfReserved2 = 0xBEEF;
  const std::vector<uint8_t> f = EncodeBitmapFile(run.picture(), fh);
  EXPECT_EQ(U16(f, 6), 0x1234u);
  EXPECT_EQ(U16(f, 8), 0xBEEFu);
  EXPECT_EQ(fh.bfReserved1, 0x1234);
}

TEST(BitmapFile, WritesTheEncodedBytesOrNamesTheError) {
  test::DecoderRun run;
  FinishedPicture(run, 8, 33, 4);
  const std::filesystem::path dir = test::TempDir("bmp-file");
  const std::string path = (dir / "pic.bmp").string();
  BmpFileHeader fh;
  EXPECT_EQ(WriteBitmapFile(path, run.picture(), fh), std::nullopt);
  BmpFileHeader again;
  EXPECT_EQ(test::ReadBytes(path), EncodeBitmapFile(run.picture(), again));
  std::filesystem::remove_all(dir);

  // The directory was just removed, so opening the file fails and the errno value comes back.
  EXPECT_EQ(WriteBitmapFile((dir / "missing" / "pic.bmp").string(), run.picture(), fh),
            std::optional<int>(ENOENT));
}

}  // namespace
}  // namespace tolma::picture
