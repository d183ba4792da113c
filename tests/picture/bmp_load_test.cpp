// Reading BMP files into the picture: what is accepted, what is refused and
// what a refusal leaves.
#include "picture/bmp_load.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/bmp_file.h"
#include "picture/picture_store.h"

namespace tolma::picture {
namespace {

// A block of 65536 bytes. The size limits in the refusal cases and the 64 rows expected of an
// empty picture are worked out from it.
constexpr int16_t kBlockKBytes = 64;

// Patches a field in place, low byte first; the buffer must already reach past at + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// A finished picture as a run leaves it, with a colour table and rows that
// differ everywhere, padding included.
PictureStore Picture(int bits, int width, int rows) {
  PictureStore s = CreatePictureStore(kBlockKBytes);
  s.bitsPerPixel = static_cast<int16_t>(bits);
  s.pictureWidth = static_cast<int16_t>(width);
  // Bits are rounded up to whole bytes, then to a multiple of four: 333 pixels of 4 bits are 1332
  // bits, 167 bytes, stride 168.
  s.rowStride = ((bits * width + 7) / 8 + 3) & ~3;
  // Needs the stride set above; with stride 168 the block holds 65536 / 168 = 390 rows.
  s.maxLines = RowCapacity(static_cast<int64_t>(s.bits.size()), s.rowStride);
  s.header.biWidth = width;
  s.header.biHeight = rows;
  s.header.biBitCount = static_cast<uint16_t>(bits);
  // At 8 bits the header names 200 colours though the table has 256 slots, so a count below the
  // full depth is loaded too. The other depths name all 16 or 2.
  s.header.biClrUsed = s.header.biClrImportant = bits == 8 ? 200 : 1u << bits;
  s.header.biSizeImage = static_cast<uint32_t>(rows * s.rowStride);
  for (int i = 0; i < 256; ++i) {
    // Each channel follows its own rule, so swapped channels show. The red value wraps at 256:
    // slot 37 gives 259, stored as 3.
    s.colourTable[i] = RgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                               static_cast<uint8_t>(i * 7), 0};
  }
  // The bytes run 7, 38, 69 and so on, repeating only after 256, so data shifted by a byte or so
  // doesn't match.
  for (int i = 0; i < rows * s.rowStride; ++i) s.bits[i] = static_cast<uint8_t>(i * 31 + 7);
  s.linesInPicture = static_cast<int16_t>(rows);
  s.firstRow = 0;
  // The row range is inclusive, hence rows - 1.
  s.lastRow = static_cast<int16_t>(rows - 1);
  s.pictureValid = 1;
  return s;
}

std::vector<uint8_t> FileOf(const PictureStore& s) {
  BmpFileHeader header;
  return EncodeBitmapFile(s, header);
}

// The 40 header bytes as a file would hold them.
std::vector<uint8_t> InfoHeaderBytes(const PictureStore& s) {
  const std::vector<uint8_t> file = FileOf(s);
  // The info header follows the 14 bytes of the file header.
  return {file.begin() + 14, file.begin() + 54};
}

TEST(BmpLoad, SavedPictureLoadsBackToTheSameBytes) {
  struct Case {
    int bits, width, rows;
  };
  // One case for each depth. The 4-bit and 1-bit widths don't fill their last byte, and their
  // strides carry padding.
  for (const Case c : {Case{8, 1000, 7}, Case{4, 333, 9}, Case{1, 1001, 5}}) {
    SCOPED_TRACE(c.bits);
    const PictureStore saved = Picture(c.bits, c.width, c.rows);
    BmpFileHeader savedHeader;
    // Values other than 0 show that the loader hands the reserved fields over to loadedHeader,
    // which the final comparison writes out again.
    savedHeader.bfReserved1 = 0x1234;
    savedHeader.bfReserved2 = 0xBEEF;
    const std::vector<uint8_t> file = EncodeBitmapFile(saved, savedHeader);

    PictureStore loaded = CreatePictureStore(kBlockKBytes);
    // Old bytes and a set calibValid stand for an earlier picture, so that whatever the load fails
    // to replace or clear shows.
    std::fill(loaded.bits.begin(), loaded.bits.end(), uint8_t{0xEE});
    loaded.calibValid = 1;
    BmpFileHeader loadedHeader;
    ASSERT_EQ(LoadBitmapBytes(file, loaded, loadedHeader), LoadOutcome::Loaded);

    EXPECT_EQ(loaded.pictureWidth, c.width);
    EXPECT_EQ(loaded.bitsPerPixel, c.bits);
    EXPECT_EQ(loaded.rowStride, saved.rowStride);
    // The capacity is worked out anew for the loaded stride: 65 rows at 1000 bytes, 390 at 168 and
    // 512 at 128.
    EXPECT_EQ(loaded.maxLines, saved.maxLines);
    EXPECT_EQ(loaded.linesInPicture, c.rows);
    EXPECT_EQ(loaded.firstRow, 0);
    EXPECT_EQ(loaded.lastRow, c.rows - 1);
    EXPECT_EQ(loaded.bitsOffset, 0);
    EXPECT_EQ(loaded.pictureValid, 1);
    EXPECT_EQ(loaded.calibValid, 0);
    // Stops the test on a mismatch, as the count bounds the loop below.
    ASSERT_EQ(loaded.paletteCount, saved.header.biClrUsed);
    for (uint32_t i = 0; i < loaded.paletteCount; ++i) {
      EXPECT_EQ(loaded.palette[i].red, saved.colourTable[i].red) << i;
      EXPECT_EQ(loaded.palette[i].blue, saved.colourTable[i].blue) << i;
    }
    // Header, reserved fields, colour table and every row byte come back.
    EXPECT_EQ(EncodeBitmapFile(loaded, loadedHeader), file);
  }
}

// Each refusal empties the picture before anything of the file reaches it.
TEST(BmpLoad, RefusedFileLeavesAnEmptyPictureAndTheOldColours) {
  struct Case {
    const char* name;
    // Gets the whole file, so that a case can patch fields or shorten it.
    std::function<void(std::vector<uint8_t>&)> spoil;
    LoadOutcome outcome;
  };
  // The valid file is 1142 bytes: 54 of headers, 1024 of colours and 4 rows of 16. Several cases
  // lie just past a limit: offset 1079 is one beyond 1078, and an image size of 65537 is one
  // beyond the block. 5000 rows of 16 bytes need 80000, also more than the block.
  const Case cases[] = {
      {"24 bits", [](auto& b) { Put16(b, 28, 24); }, LoadOutcome::Incompatible},
      {"2 bits", [](auto& b) { Put16(b, 28, 2); }, LoadOutcome::Incompatible},
      {"0 bits", [](auto& b) { Put16(b, 28, 0); }, LoadOutcome::Incompatible},
      {"run-length encoded", [](auto& b) { Put32(b, 30, 1); }, LoadOutcome::Incompatible},
      {"4001 wide", [](auto& b) { Put32(b, 18, 4001); }, LoadOutcome::Incompatible},
      {"4001 wide at 1 bit",
       [](auto& b) {
         // At 1 bit such a row takes only 504 bytes and four rows fit easily, so it is the width
         // itself that is refused.
         Put32(b, 18, 4001);
         Put16(b, 28, 1);
       },
       LoadOutcome::Incompatible},
      {"no width", [](auto& b) { Put32(b, 18, 0); }, LoadOutcome::Incompatible},
      {"negative width", [](auto& b) { Put32(b, 18, 0xFFFFFFF0u); }, LoadOutcome::Incompatible},
      {"top-down", [](auto& b) { Put32(b, 22, static_cast<uint32_t>(-4)); }, LoadOutcome::TooLarge},
      {"rows beyond the block", [](auto& b) { Put32(b, 22, 5000); }, LoadOutcome::TooLarge},
      {"more than 8000 rows",
       [](auto& b) {
         // Rows of 8 one-bit pixels take 4 bytes, so 8001 of them need 32004 and fit the block.
         // What refuses the file is the limit of 8000 rows.
         Put32(b, 18, 8);
         Put16(b, 28, 1);
         Put32(b, 22, 8001);
         Put32(b, 34, 0);
       },
       LoadOutcome::TooLarge},
      {"image size beyond the block", [](auto& b) { Put32(b, 34, 64 * 1024 + 1); },
       LoadOutcome::TooLarge},
      {"offset beyond the header block", [](auto& b) { Put32(b, 10, 14 + 1065); },
       LoadOutcome::OffsetRefused},
      {"offset inside the header", [](auto& b) { Put32(b, 10, 50); }, LoadOutcome::OffsetRefused},
      {"offset below the file header", [](auto& b) { Put32(b, 10, 3); },
       LoadOutcome::OffsetRefused},
      {"12-byte header", [](auto& b) { Put32(b, 14, 12); }, LoadOutcome::OffsetRefused},
      {"300 colours", [](auto& b) { Put32(b, 46, 300); }, LoadOutcome::OffsetRefused},
      {"cut in the rows", [](auto& b) { b.pop_back(); }, LoadOutcome::Truncated},
      {"cut in the colour table", [](auto& b) { b.resize(100); }, LoadOutcome::Truncated},
      {"cut in the file header", [](auto& b) { b.resize(10); }, LoadOutcome::Truncated},
      {"empty", [](auto& b) { b.clear(); }, LoadOutcome::Truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureStore store = CreatePictureStore(kBlockKBytes);
    BmpFileHeader header;
    // A good load comes first, so that there are a picture to empty and 16 colours to keep.
    ASSERT_EQ(LoadBitmapBytes(FileOf(Picture(4, 50, 6)), store, header), LoadOutcome::Loaded);
    store.calibValid = 1;
    // A copy, taken before the refused load could touch the table.
    const auto colours = store.colourTable;
    const uint16_t paletteCount = store.paletteCount;

    std::vector<uint8_t> file = FileOf(Picture(8, 16, 4));
    // Fills the file's whole colour table with one value, so entries copied from a refused file
    // would show. It comes before spoil, which may cut the file shorter than this range.
    for (size_t i = 54; i < 54 + 1024; ++i) file[i] = 0x5A;
    c.spoil(file);
    EXPECT_EQ(LoadBitmapBytes(file, store, header), c.outcome);

    // Comparing encoded bytes covers every field of the info header at once, against that of a new
    // store.
    EXPECT_EQ(InfoHeaderBytes(store), InfoHeaderBytes(CreatePictureStore(kBlockKBytes)));
    EXPECT_EQ(store.pictureWidth, 1024);
    EXPECT_EQ(store.bitsPerPixel, 8);
    EXPECT_EQ(store.rowStride, 1024);
    EXPECT_EQ(store.maxLines, 64);
    EXPECT_EQ(store.linesInPicture, 0);
    EXPECT_EQ(store.firstRow, 0);
    // An empty range, first above last. A new store marks the same state with 1 and 0 instead.
    EXPECT_EQ(store.lastRow, -1);
    EXPECT_EQ(store.bitsOffset, 0);
    EXPECT_EQ(store.pictureValid, 0);
    EXPECT_EQ(store.calibValid, 0);
    // Still 16, from the 4-bit picture loaded first.
    EXPECT_EQ(store.paletteCount, paletteCount);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(store.colourTable[i].green, colours[i].green) << i;
  }
}

TEST(BmpLoad, ColourCountBelowTwoMeansEveryColourOfTheDepth) {
  for (const int bits : {1, 4, 8}) {
    for (const uint32_t used : {0u, 1u}) {
      // Depth and count in one number: 41 is 4 bits with a count of 1.
      SCOPED_TRACE(bits * 10 + used);
      PictureStore saved = Picture(bits, 40, 3);
      // Only the count in the header changes. The encoder still writes every slot of the depth, so
      // the file does hold the last colour checked below.
      saved.header.biClrUsed = used;
      PictureStore store = CreatePictureStore(kBlockKBytes);
      BmpFileHeader header;
      ASSERT_EQ(LoadBitmapBytes(FileOf(saved), store, header), LoadOutcome::Loaded);
      const uint32_t colours = 1u << bits;
      EXPECT_EQ(store.header.biClrUsed, colours);
      ASSERT_EQ(store.paletteCount, colours);
      // The last slot is the one a count taken too low would miss.
      EXPECT_EQ(store.palette[colours - 1].green, saved.colourTable[colours - 1].green);
    }
  }
}

// An image size of 0 stands for all rows; a smaller one than the rows need
// reads only that much, and the rest of the rows must not show the picture
// that was there before.
TEST(BmpLoad, ImageSizeDecidesHowMuchIsReadAndTheRestIsBlank) {
  // Its rows need 4 * 16 = 64 bytes.
  const PictureStore saved = Picture(8, 16, 4);
  for (const uint32_t imageSize : {0u, 16u}) {
    SCOPED_TRACE(imageSize);
    std::vector<uint8_t> file = FileOf(saved);
    // The file keeps all 64 row bytes, so what isn't read is left out because of this field and
    // not because the file ends.
    Put32(file, 34, imageSize);
    PictureStore store = CreatePictureStore(kBlockKBytes);
    std::fill(store.bits.begin(), store.bits.end(), uint8_t{0xEE});
    BmpFileHeader header;
    ASSERT_EQ(LoadBitmapBytes(file, store, header), LoadOutcome::Loaded);
    const uint32_t read = imageSize == 0 ? 64 : imageSize;
    // A size of 0 is replaced by the 64 bytes it stands for, while 16 stays as given.
    EXPECT_EQ(store.header.biSizeImage, read);
    for (size_t i = 0; i < 64; ++i) {
      // With a size of 16 the first stored row comes from the file and bytes 16 to 63 are zeroed.
      EXPECT_EQ(store.bits[i], i < read ? saved.bits[i] : 0) << i;
    }
    EXPECT_EQ(store.bits[64], 0xEE) << "nothing beyond the rows";
  }
}

}  // namespace
}  // namespace tolma::picture
