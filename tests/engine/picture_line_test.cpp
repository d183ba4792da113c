// Picture line assembly: level to palette index, pixel packing and
// orientation, vertical compression, the clock tightening and a full picture.
#include <gtest/gtest.h>

#include <limits>

#include "decoder_fixture.h"

namespace tolma::engine {
namespace {

using test::DecoderRun;

// Silence gives a line buffer of zeros, so every pixel's level is bias1 (plus
// bias2 where it counts) and the mapping alone decides the byte. Levels that
// no signal gives (NaN, the infinities) must still give a defined byte.
TEST(PictureLine, LevelToPaletteIndex) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    int16_t pictureMode;
    float characteristic;
    float offset1;
    int16_t channelCount;
    float amplitude2, offset2;
    uint8_t byte;  // every byte of the row's pixels
  };
  const Case cases[] = {
      {"grey white is limited", 0, 0.25f, 1.0f, 1, 0, 0, 199},
      {"grey curve", 0, 0.25f, 0.5f, 1, 0, 0, 110},
      {"grey linear", 0, 0.0f, 0.5f, 1, 0, 0, 100},
      {"grey square root", 0, 1.0f, 0.25f, 1, 0, 0, 100},
      {"grey negative is black", 0, 0.25f, -2.0f, 1, 0, 0, 0},
      {"grey far above white", 0, 0.25f, 7.0f, 1, 0, 0, 199},
      {"one channel ignores bias2", 0, 0.0f, 0.25f, 1, 1, 0.25f, 50},
      {"two channels add", 0, 0.0f, 0.25f, 2, 1, 0.25f, 100},
      {"two channels, negative amplitude2", 0, 0.0f, 0.75f, 2, -1, 0.25f, 100},
      {"4 bits", 8, 0.0f, 0.5f, 1, 0, 0, 0x88},
      {"1 bit white from 0.5", 4, 0.0f, 0.5f, 1, 0, 0, 0xFF},
      {"1 bit black below", 4, 0.0f, 0.49f, 1, 0, 0, 0x00},
      {"colour 8 x 14 + 4", 1, 0.0f, 0.5f, 1, 1, 0.5f, 8 * 14 + 4},
      {"colour value limited to 7", 3, 0.0f, 0.5f, 1, 1, 2.0f, 8 * 14 + 7},
      {"colour negative is 0", 1, 0.0f, 0.5f, 1, 1, -1.0f, 8 * 14},
      {"mode 2: 8 of 16 wraps to 0", 2, 0.0f, 0.5f, 1, 1, 0.5f, 8 * 14},
      {"mode 2: 11 of 16 gives 3", 2, 0.0f, 0.5f, 1, 1, 0.7f, 8 * 14 + 3},
      {"grey NaN is black", 0, 0.25f, kNan, 1, 0, 0, 0},
      {"grey infinity is white", 0, 0.25f, kInf, 1, 0, 0, 199},
      {"grey minus infinity is black", 0, 0.25f, -kInf, 1, 0, 0, 0},
      {"grey beyond the 16-bit range is white", 0, 0.25f, 1e30f, 1, 0, 0, 199},
      {"colour NaN is 0", 1, 0.0f, 0.5f, 1, 1, kNan, 8 * 14},
      {"colour infinity is limited to 7", 1, 0.0f, 0.5f, 1, 1, kInf, 8 * 14 + 7},
      {"colour on a NaN brightness is black", 1, 0.0f, kNan, 1, 1, 0.5f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecoderRun run;
    config::ParameterSet& p = run.parameters();
    p.pictureMode = c.pictureMode;
    p.characteristic = c.characteristic;
    p.offset1 = c.offset1;
    p.channelCount = c.channelCount;
    p.amplitude2 = c.amplitude2;
    p.offset2 = c.offset2;
    ASSERT_EQ(run.SetUp(), 0);
    run.decoder().ManualSync();
    run.Feed(test::Silence(2));
    ASSERT_EQ(run.decoder().progress().pictureLineCount, 3);
    const picture::PictureStore& pic = run.picture();
    const uint8_t* row = run.Row(pic.maxLines - 1);
    const int bytes = (pic.bitsPerPixel * pic.pictureWidth + 7) / 8;
    for (int b = 0; b < bytes; ++b) ASSERT_EQ(row[b], c.byte) << "byte " << b;
  }
}

// Only pixel 0 is bright: it samples the line, while the others sample past
// the end of the buffer, which holds zeros. Where it lands shows the packing.
TEST(PictureLine, WherePixelZeroLands) {
  struct Case {
    int16_t pictureMode;
    int16_t width;
    int16_t northToSouth;
    int16_t pixelBitOffset;
    std::vector<uint8_t> row;  // the whole first row, padding included
  };
  const Case cases[] = {
      {4, 10, 0, 6, {0x00, 0x40, 0, 0}},
      {4, 10, 1, 0, {0x80, 0, 0, 0}},
      {4, 13, 0, 3, {0x00, 0x08, 0, 0}},
      {4, 16, 0, 0, {0x00, 0x01, 0, 0}},
      {8, 11, 0, 1, {0, 0, 0, 0, 0, 0xF0, 0, 0}},
      {8, 11, 1, 0, {0xF0, 0, 0, 0, 0, 0, 0, 0}},
      {8, 12, 0, 0, {0, 0, 0, 0, 0, 0x0F, 0, 0}},
      {0, 10, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 199, 0, 0}},
      {0, 10, 1, 0, {199, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.pictureMode << " width " << c.width
                                    << (c.northToSouth ? " N-S" : " S-N"));
    DecoderRun run;
    config::ParameterSet& p = run.parameters();
    p.pictureMode = c.pictureMode;
    p.pixelsPerLine = c.width;
    p.northToSouth = c.northToSouth;
    p.length1 = 60;  // pixel 1 would lie past the end of the buffer
    p.amplitude1 = 100;
    ASSERT_EQ(run.SetUp(), 0);
    EXPECT_EQ(run.decoder().progress().pixelBitOffset, c.pixelBitOffset);
    const std::vector<float> tone = test::Tone(2400, 0.5, 3);
    run.Feed(std::vector<float>(tone.begin(), tone.begin() + test::kBlock));
    run.decoder().ManualSync();
    run.Feed(std::vector<float>(tone.begin() + test::kBlock, tone.end()));
    ASSERT_GE(run.decoder().progress().pictureLineCount, 2);
    const picture::PictureStore& pic = run.picture();
    ASSERT_EQ(pic.rowStride, static_cast<int32_t>(c.row.size()));
    const uint8_t* row = run.Row(c.northToSouth ? pic.maxLines - 1 : 0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + pic.rowStride), c.row);
  }
}

// The first input line after line sync yields one more picture row than
// later ones: with yCompression 1 it is written twice.
TEST(PictureLine, FirstTwoRowsIdenticalWithYCompressionOne) {
  for (const int16_t northToSouth : {1, 0}) {
    SCOPED_TRACE(northToSouth);
    DecoderRun run;
    run.parameters().northToSouth = northToSouth;
    ASSERT_EQ(run.SetUp(), 0);
    const std::vector<float> noise = test::Noise(21, 0.4, 4);
    run.Feed(std::vector<float>(noise.begin(), noise.begin() + test::kBlock));
    run.decoder().ManualSync();
    run.Feed(std::vector<float>(noise.begin() + test::kBlock, noise.end()));
    ASSERT_GE(run.decoder().progress().pictureLineCount, 3);
    const picture::PictureStore& pic = run.picture();
    const int step = northToSouth ? -1 : 1;
    const int first = northToSouth ? pic.maxLines - 1 : 0;
    auto row = [&](int k) {
      const uint8_t* r = run.Row(first + step * k);
      return std::vector<uint8_t>(r, r + pic.pictureWidth);
    };
    EXPECT_EQ(row(0), row(1));
    EXPECT_NE(row(1), row(2));
  }
}

// The clock is tightened once, when the fifth picture row is written, counted
// in picture rows whatever the vertical compression.
TEST(PictureLine, ClockTightensAtPictureLineFive) {
  struct Case {
    float yCompression;
    int inputLine;  // the input line whose rows include the fifth
  };
  const Case cases[] = {{1, 4}, {2, 8}, {0.5f, 2}, {3, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yCompression);
    DecoderRun run;
    run.parameters().yCompression = c.yCompression;
    run.parameters().lineLength = 300;  // four lines a second: a short test
    ASSERT_EQ(run.SetUp(), 0);
    const float pll = run.decoder().frontEnd().pllCoefficient;
    const float afc = run.decoder().frontEnd().afcCoefficient;
    ASSERT_FLOAT_EQ(pll, 0.98f);
    test::SyncRecorder rec(run.decoder());
    run.decoder().SetTrace(&rec);
    run.decoder().ManualSync();
    run.Feed(test::Silence(10));
    // Each line-end event shows the state before that line's rows.
    const auto ends = rec.Of('e');
    ASSERT_GT(ends.size(), static_cast<size_t>(c.inputLine + 5));
    for (size_t i = 0; i < ends.size(); ++i) {
      const bool tightened = static_cast<int>(i) >= c.inputLine;
      SCOPED_TRACE(testing::Message() << "input line " << i + 1);
      EXPECT_EQ(ends[i].pictureLineCount >= 5, tightened);
      EXPECT_EQ(ends[i].pllCoefficient, tightened ? 0.998f : pll);
      EXPECT_EQ(ends[i].afcCoefficient, tightened ? static_cast<float>(afc * 0.01) : afc);
    }
  }
}

// A run that fills a small picture: the block ends right after row maxLines,
// every row is written, no padding byte is touched and the row pointer stays
// on the last row (AddressSanitizer sees any byte outside the block).
TEST(PictureLine, FillingThePictureEndsTheBlockInsideTheBlock) {
  struct Case {
    int16_t pictureMode;
    int16_t maxLines;
    std::vector<uint8_t> pixels;  // the used bytes of every row
  };
  const Case cases[] = {
      {0, 85, std::vector<uint8_t>(10, 199)},
      {8, 128, std::vector<uint8_t>(5, 0xFF)},
      {4, 256, {0xFF, 0xC0}},
  };
  config::StartupSettings settings;
  settings.bitmapKBytes = 1;
  for (const Case& c : cases) {
    for (const int16_t northToSouth : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "mode " << c.pictureMode << " N-S " << northToSouth);
      DecoderRun run(settings);
      config::ParameterSet& p = run.parameters();
      p.pictureMode = c.pictureMode;
      p.pixelsPerLine = 10;
      p.northToSouth = northToSouth;
      p.offset1 = 1;  // white
      p.yCompression = 0.25f;
      p.lineLength = 300;
      ASSERT_EQ(run.SetUp(), 0);
      const picture::PictureStore& pic = run.picture();
      ASSERT_EQ(pic.maxLines, c.maxLines);
      run.decoder().ManualSync();
      EXPECT_EQ(run.Feed(test::Silence(40)), -1);
      EXPECT_EQ(run.decoder().progress().pictureLineCount, pic.maxLines);
      // The block ended at the line end: nothing was stored after it.
      EXPECT_EQ(run.decoder().lineFill(), 0);
      const int32_t lastRow = northToSouth ? 0 : (pic.maxLines - 1) * pic.rowStride;
      const int32_t lastByte = northToSouth ? 0 : static_cast<int32_t>(c.pixels.size()) - 1;
      EXPECT_EQ(run.decoder().progress().rowPointer, lastRow + lastByte);
      std::vector<uint8_t> expected = c.pixels;
      expected.resize(static_cast<size_t>(pic.rowStride), 0);
      for (int r = 0; r < pic.maxLines; ++r) {
        ASSERT_EQ(std::vector<uint8_t>(run.Row(r), run.Row(r) + pic.rowStride), expected)
            << "row " << r;
      }
    }
  }
}

}  // namespace
}  // namespace tolma::engine
