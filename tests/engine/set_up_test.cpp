// Run set-up geometry and the finish that makes the decoded rows the bitmap.
#include <gtest/gtest.h>

#include "decoder_fixture.h"

namespace tolma::engine {
namespace {

using test::DecoderRun;

// Set-up fixes width, depth, stride and row capacity before any sample arrives, and every later
// stage relies on them. Width is limited to 10..4000, so 5 and -5 both give 10 and 5000 gives
// 4000.
TEST(SetUp, PictureGeometry) {
  struct Case {
    int16_t pixelsPerLine;
    int16_t pictureMode;
    int16_t width;
    int16_t bitsPerPixel;
    int32_t rowStride;
    int16_t maxLines;
    uint32_t coloursUsed;
  };
  // Rows are padded to a multiple of 4 bytes, and maxLines is the number of whole rows that fit
  // the block, at most 8000. Example: 1001 pixels at 4 bits need 501 bytes, padded to 504, and
  // 1048576 / 504 gives 2080 rows. At 1 bit the stride of 128 would allow 8192 rows, so the limit
  // of 8000 applies.
  const Case cases[] = {
      {1000, 0, 1000, 8, 1000, 1048, 200}, {1000, 4, 1000, 1, 128, 8000, 2},
      {1001, 0, 1001, 8, 1004, 1044, 200}, {1001, 8, 1001, 4, 504, 2080, 16},
      {1001, 4, 1001, 1, 128, 8000, 2},    {1001, 1, 1001, 8, 1004, 1044, 224},
      {1024, 0, 1024, 8, 1024, 1024, 200}, {100, 0, 100, 8, 100, 8000, 200},
      {5, 0, 10, 8, 12, 8000, 200},        {5000, 0, 4000, 8, 4000, 262, 200},
      {-5, 2, 10, 8, 12, 8000, 224},       {15, 8, 15, 4, 8, 8000, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixelsPerLine << " pixels, mode " << c.pictureMode);
    DecoderRun run;
    run.parameters().pixelsPerLine = c.pixelsPerLine;
    run.parameters().pictureMode = c.pictureMode;
    ASSERT_EQ(run.SetUp(), 0);
    const picture::PictureStore& pic = run.picture();
    EXPECT_EQ(pic.pictureWidth, c.width);
    EXPECT_EQ(pic.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(pic.rowStride, c.rowStride);
    EXPECT_EQ(pic.maxLines, c.maxLines);
    // Until the finish, linesInPicture holds the capacity, not a count of decoded rows; HasRows()
    // is what tells that nothing is there yet.
    EXPECT_EQ(pic.linesInPicture, c.maxLines);
    EXPECT_EQ(pic.bitsOffset, 0);
    EXPECT_FALSE(pic.HasRows());
    const picture::BitmapInfoHeader& h = pic.header;
    EXPECT_EQ(h.biSize, 40);
    EXPECT_EQ(h.biWidth, c.width);
    EXPECT_EQ(h.biHeight, c.maxLines);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, c.bitsPerPixel);
    EXPECT_EQ(h.biCompression, 0u);
    // Zero is permitted for an uncompressed bitmap; FinishPicture fills in the real size once the
    // row count is known.
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biClrUsed, c.coloursUsed);
    EXPECT_EQ(h.biClrImportant, c.coloursUsed);
    EXPECT_EQ(pic.paletteCount, c.coloursUsed);
  }
}

// A start decided by the second start tone (IOC 288) halves the width when
// the configuration asks for it; the limits apply after halving.
TEST(SetUp, SecondStartToneHalvesTheWidth) {
  struct Case {
    int16_t pixelsPerLine, halfWidthOnTone2, secondStartTone, width;
  };
  // 15 halves to 7 and is then raised to 10. The last two cases each switch off one of the two
  // conditions, and the width stays 4000.
  const Case cases[] = {
      {4000, -1, 1, 2000}, {15, -1, 1, 10}, {4000, 0, 1, 4000}, {4000, -1, 0, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.pixelsPerLine << " " << c.halfWidthOnTone2 << " " << c.secondStartTone);
    config::StartupSettings settings;
    settings.halfWidthOnTone2 = c.halfWidthOnTone2;
    DecoderRun run(settings);
    run.parameters().pixelsPerLine = c.pixelsPerLine;
    run.status().standBy.secondStartTone = c.secondStartTone;
    ASSERT_EQ(run.SetUp(), 0);
    EXPECT_EQ(run.picture().pictureWidth, c.width);
  }
}

// One row of 4000 bytes exceeds the 1024-byte block, so no row fits and set-up fails with one
// message.
TEST(SetUp, RefusesABlockSmallerThanOneRow) {
  config::StartupSettings settings;
  settings.bitmapKBytes = 1;
  DecoderRun run(settings);
  run.parameters().pixelsPerLine = 4000;
  // Set beforehand so that the zero expected below shows the refusal clearing the run mode.
  run.status().runMode = RunFile | RunActive;
  EXPECT_EQ(run.SetUp(), -1);
  EXPECT_EQ(run.status().runMode, 0);
  EXPECT_EQ(run.window().messages.size(), 1u);
}

TEST(FinishPicture, DecodedRowsBecomeTheBitmap) {
  struct Case {
    int16_t northToSouth;
    int16_t rows;
    int32_t firstDataRow;  // block row of the first row of the finished bitmap
  };
  // A bitmap of positive height is stored bottom row first, so N-S decoding begins at the last
  // block row and works down: 300 rows of 1048 start at 1048 - 300 = 748. S-N rows begin at row 0
  // whatever their count.
  const Case cases[] = {{1, 300, 748}, {0, 300, 0}, {1, 1048, 0}, {0, 1, 0}, {1, 1, 1047}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << (c.northToSouth ? " N-S" : " S-N"));
    DecoderRun run;
    run.parameters().northToSouth = c.northToSouth;
    run.parameters().genCalibValues = 1;
    ASSERT_EQ(run.SetUp(), 0);
    // The finish works from this count alone, so no signal has to be decoded here.
    run.decoder().progress().pictureLineCount = c.rows;
    EXPECT_EQ(run.decoder().FinishPicture(), 0);
    const picture::PictureStore& pic = run.picture();
    EXPECT_EQ(pic.firstRow, 0);
    EXPECT_EQ(pic.lastRow, c.rows - 1);
    EXPECT_EQ(pic.linesInPicture, c.rows);
    // bitsOffset is in bytes: the row number times the stride, 1000 at the default width.
    EXPECT_EQ(pic.bitsOffset, c.firstDataRow * 1000);
    EXPECT_EQ(pic.header.biHeight, c.rows);
    EXPECT_EQ(pic.header.biSizeImage, static_cast<uint32_t>(c.rows * 1000));
    EXPECT_EQ(pic.pictureValid, 1);
    EXPECT_EQ(pic.calibValid, 1);
    EXPECT_EQ(run.view().bottomAlignLines, c.northToSouth ? 0 : c.rows);
  }
}

// Three rows really decoded: the finished bitmap starts at the last one
// written (N-S rows go downwards from the top of the block).
TEST(FinishPicture, AfterADecodedRun) {
  DecoderRun run;
  run.parameters().offset1 = 0.5f;
  ASSERT_EQ(run.SetUp(), 0);
  run.decoder().ManualSync();
  run.Feed(test::Silence(2));
  // Two line ends give three rows, because the first input line after sync is written twice.
  ASSERT_EQ(run.decoder().progress().pictureLineCount, 3);
  run.decoder().FinishPicture();
  const picture::PictureStore& pic = run.picture();
  EXPECT_EQ(pic.bitsOffset, 1045 * 1000);
  EXPECT_EQ(pic.lastRow, 2);
  EXPECT_EQ(pic.bits[static_cast<size_t>(pic.bitsOffset)], 110);
  // This byte belongs to row 1044, which decoding has not reached, so the offset points exactly at
  // the boundary of the written rows.
  EXPECT_EQ(pic.bits[static_cast<size_t>(pic.bitsOffset) - 1], 0);
  EXPECT_EQ(pic.pictureValid, 1);
  EXPECT_EQ(pic.calibValid, 0);
}

TEST(FinishPicture, RunWithoutRowsLeavesNoPicture) {
  for (const int16_t northToSouth : {1, 0}) {
    SCOPED_TRACE(northToSouth);
    DecoderRun run;
    run.parameters().northToSouth = northToSouth;
    // Calibration is requested, so calibValid staying 0 comes from the lack of rows and not from
    // the option being off.
    run.parameters().genCalibValues = 1;
    ASSERT_EQ(run.SetUp(), 0);
    run.Feed(test::Noise(2, 0.3, 2));
    ASSERT_EQ(run.decoder().lineSync().lineSynced, 0);
    run.decoder().FinishPicture();
    const picture::PictureStore& pic = run.picture();
    EXPECT_EQ(pic.pictureValid, 0);
    EXPECT_EQ(pic.calibValid, 0);
    // Set-up had left the full capacity here; the finish has to bring it down to 0 along with the
    // header height.
    EXPECT_EQ(pic.linesInPicture, 0);
    EXPECT_EQ(pic.header.biHeight, 0);
    EXPECT_FALSE(pic.HasRows());
    EXPECT_EQ(run.view().destHeight, 0);
  }
}

}  // namespace
}  // namespace tolma::engine
