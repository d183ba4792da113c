#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picture/picture_store.h"

namespace tolma::picture {

// The 14-byte file header. Its reserved fields come back from a loaded file and
// are written again by the next save.
struct BmpFileHeader {
  uint16_t bfType = 0x4D42;  // "BM"
  uint32_t bfSize = 0;
  uint16_t bfReserved1 = 0;
  uint16_t bfReserved2 = 0;
  uint32_t bfOffBits = 0;
};

// The BMP file of the picture's data rows in its two parts: the head (file
// header, the information header as held, 2^bitsPerPixel colour-table
// entries) and the rows, bottom row first, left where the picture holds them.
struct BitmapFileParts {
  std::vector<uint8_t> head;
  std::span<const uint8_t> rows;
};
// Fills `fileHeader` as the save does.
BitmapFileParts BitmapFileOf(const PictureStore& store, BmpFileHeader& fileHeader);

// The two parts as one run of bytes.
std::vector<uint8_t> EncodeBitmapFile(const PictureStore& store, BmpFileHeader& fileHeader);

// Writes the file; nullopt on success, else the errno of the failed step.
std::optional<int> WriteBitmapFile(const std::string& path, const PictureStore& store,
                                   BmpFileHeader& fileHeader);

}  // namespace tolma::picture
