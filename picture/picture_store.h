#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tolma::picture {

// The 40-byte bitmap information header, field for field.
struct BitmapInfoHeader {
  int32_t biSize = 40;
  int32_t biWidth = 1024;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 8;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 224;
  uint32_t biClrImportant = 224;
};

struct RgbQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

// The received picture: a bottom-up device-independent bitmap, its header and
// colour table, and the rows that hold data. Row 0 is the bottom row on screen.
struct PictureStore {
  // Header and colour table start zero-filled, so no unwritten slot ever
  // reaches a file as anything but 0.
  BitmapInfoHeader header;
  std::array<RgbQuad, 256> colourTable{};
  // The logical palette made from the colour table.
  std::array<PaletteEntry, 256> palette{};
  uint16_t paletteCount = 0;

  std::vector<uint8_t> bits;  // the pixel block, bitmapKBytes x 1024 bytes

  int16_t pictureWidth = 1024;
  int16_t bitsPerPixel = 8;
  int32_t rowStride = 1024;
  int16_t maxLines = 0;
  int16_t linesInPicture = 0;
  int16_t firstRow = 1;
  int16_t lastRow = 0;
  int32_t bitsOffset = 0;
  int16_t pictureValid = 0;
  int16_t calibValid = 0;

  // The file the picture was loaded from or will be auto-saved to.
  std::string bitmapFileName;

  bool HasRows() const { return lastRow >= firstRow; }
  // The colour-table index of pixel x of a row of the block; packed rows
  // hold the leftmost pixel in the high bits.
  int ColourIndexAt(const uint8_t* row, int x) const {
    switch (bitsPerPixel) {
      case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
      case 4:
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
      default:
        return row[x];
    }
  }
};

// The picture store as start-up makes it: an 8-bit header and an empty,
// zero-filled pixel block (none when the size is not positive).
PictureStore CreatePictureStore(int16_t bitmapKBytes);

// The most rows a picture has, however large its block.
inline constexpr int16_t kMaxPictureRows = 8000;

// Row capacity of a pixel block: block bytes div stride, at most kMaxPictureRows.
int16_t RowCapacity(int64_t blockBytes, int32_t rowStride);

// Makes the logical palette from the first `count` colour-table entries.
void PaletteFromColourTable(PictureStore& store, uint32_t count);

}  // namespace tolma::picture
