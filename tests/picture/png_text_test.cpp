// A chart's PNG carries its text chunks, UTF-8 included, where a reader
// finds them; its thumbnail is the picture shrunk, colours averaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "picture/png_file.h"
#include "picture/thumbnail.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

// A 4-bit grey picture of `rows` rows: left half black, right half white.
picture::PictureStore HalfAndHalf(int width, int rows) {
  picture::PictureStore s = picture::CreatePictureStore(64);
  s.bitsPerPixel = 4;
  s.pictureWidth = static_cast<int16_t>(width);
  s.rowStride = (width / 2 + 3) / 4 * 4;
  s.firstRow = 0;
  s.lastRow = static_cast<int16_t>(rows - 1);
  for (int i = 0; i < 16; ++i) {
    const auto v = static_cast<uint8_t>(i * 17);
    s.colourTable[static_cast<size_t>(i)] = picture::RgbQuad{v, v, v, 0};
  }
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < width; x += 2) {
      const uint8_t pair = x < width / 2 ? 0x00 : 0xFF;
      s.bits[static_cast<size_t>(r) * s.rowStride + static_cast<size_t>(x / 2)] = pair;
    }
  }
  return s;
}

TEST(PngText, TheChunksWrittenAreReadBackInOrder) {
  const std::string path = (test::TempDir("png-text") / "chart.png").string();
  const std::vector<picture::PngText> text = {
      {"Title", "SURFACE ANALYSIS 00Z"},
      {"Source", "Pinneberg DDH, 3855.0 kHz"},
      {"Creation Time", "2027-01-04T06:02:02Z"},
      {"Software", "Tolma 0.1.0"},
      {"Comment", "Nordsee – Ostsee, \"clock\" 1.5 ppm"},
  };
  ASSERT_FALSE(picture::WritePngFile(path, HalfAndHalf(40, 8), text));
  std::vector<picture::PngText> read;
  ASSERT_FALSE(picture::ReadPngText(path, read));
  ASSERT_EQ(read.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(read[i].keyword, text[i].keyword);
    EXPECT_EQ(read[i].text, text[i].text);
  }
  // Without text the file has none, and a file that is no PNG says so.
  ASSERT_FALSE(picture::WritePngFile(path, HalfAndHalf(40, 8)));
  ASSERT_FALSE(picture::ReadPngText(path, read));
  EXPECT_TRUE(read.empty());
  test::WriteBytes(path, {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', 0, 0, 0, 0});
  EXPECT_EQ(picture::ReadPngText(path, read), "not a readable PNG file");
}

TEST(PngText, TheThumbnailAveragesTheBlocksItCovers) {
  const picture::RgbPicture t = picture::Thumbnail(HalfAndHalf(40, 20), 4);
  ASSERT_EQ(t.width, 4);
  ASSERT_EQ(t.height, 2);
  const std::vector<uint8_t> row = {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(std::vector<uint8_t>(t.rgb.begin(), t.rgb.begin() + 12), row);
  EXPECT_EQ(std::vector<uint8_t>(t.rgb.begin() + 12, t.rgb.end()), row);
  // Never wider than the picture, never without a row, nothing of nothing.
  const picture::RgbPicture narrow = picture::Thumbnail(HalfAndHalf(40, 1), 320);
  EXPECT_EQ(narrow.width, 40);
  EXPECT_EQ(narrow.height, 1);
  picture::PictureStore empty = HalfAndHalf(40, 1);
  empty.lastRow = -1;
  EXPECT_EQ(picture::Thumbnail(empty, 320).width, 0);
}

}  // namespace
}  // namespace tolma
