// The picture store as start-up makes it, and its row capacity rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "picture/picture_store.h"

namespace tolma::picture {
namespace {

// The argument counts KB: 1024 of them at a stride of 1024 give 1024 rows.
TEST(PictureStore, AsCreatedAtStartUp) {
  const PictureStore s = CreatePictureStore(1024);
  EXPECT_EQ(s.bits.size(), 1024u * 1024u);
  EXPECT_TRUE(std::all_of(s.bits.begin(), s.bits.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(s.pictureWidth, 1024);
  EXPECT_EQ(s.bitsPerPixel, 8);
  EXPECT_EQ(s.rowStride, 1024);
  EXPECT_EQ(s.maxLines, 1024);
  EXPECT_EQ(s.linesInPicture, 0);
  // First above last means no rows, which is what HasRows reports.
  EXPECT_EQ(s.firstRow, 1);
  EXPECT_EQ(s.lastRow, 0);
  EXPECT_FALSE(s.HasRows());
  EXPECT_EQ(s.pictureValid, 0);
  EXPECT_EQ(s.header.biSize, 40);
  EXPECT_EQ(s.header.biWidth, 1024);
  EXPECT_EQ(s.header.biHeight, 0);
  EXPECT_EQ(s.header.biBitCount, 8);
  // 224 colours are named although 8 bits allow 256.
  EXPECT_EQ(s.header.biClrUsed, 224u);
  EXPECT_EQ(s.header.biClrImportant, 224u);

  // Zero and negative sizes both give an empty block; -3 must not turn into a huge unsigned size.
  for (const int16_t kBytes : {0, -3}) {
    const PictureStore none = CreatePictureStore(kBytes);
    EXPECT_TRUE(none.bits.empty());
    EXPECT_EQ(none.maxLines, 0);
  }
}

TEST(RowCapacity, BlockBytesDivStrideAtMost8000) {
  struct Case {
    int64_t blockBytes;
    int32_t rowStride;
    int16_t rows;
  };
  // Division rounds down: 1048576 / 132 gives 7943, while / 131 gives 8004 and is cut to 8000.
  // Strides of 0 or less give no rows. The last case comes to 8388352, which has to be limited
  // before it is narrowed to 16 bits.
  const Case cases[] = {
      {1048576, 1024, 1024},
      {1048576, 100, 8000},
      {1048576, 1000, 1048},
      {1048576, 131, 8000},
      {1048576, 132, 7943},
      {1024, 4000, 0},
      {0, 12, 0},
      {1024, 0, 0},
      {1024, -4, 0},
      {32767LL * 1024, 4, 8000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowCapacity(c.blockBytes, c.rowStride), c.rows)
        << c.blockBytes << " / " << c.rowStride;
  }
}

}  // namespace
}  // namespace tolma::picture
