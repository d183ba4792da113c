#pragma once

#include <cstdint>
#include <span>

#include "picture/bmp_file.h"
#include "picture/picture_store.h"

namespace tolma::picture {

// Room for the information header and 256 colour entries.
inline constexpr uint32_t kHeaderBlockBytes = 40 + 4 * 256;
inline constexpr uint32_t kFileHeaderBytes = 14;

enum class LoadOutcome {
  Loaded,
  // bfOffBits leaves no room for the 40-byte header or more than the header
  // block holds, the header is of another kind, or biClrUsed exceeds 256.
  OffsetRefused,
  // Line length, bits per pixel or compression the picture cannot hold.
  Incompatible,
  // More rows or bytes than the pixel block holds.
  TooLarge,
  // The file ends before its header block or before its pixel rows.
  Truncated,
};

// Reads a BMP file's bytes into the picture: the file header into
// `fileHeader` (when the file has one), then header, colour table, palette and
// rows. Every refusal is decided before the picture changes; the picture is
// then emptied as a file that is not compatible leaves it.
LoadOutcome LoadBitmapBytes(std::span<const uint8_t> bytes, PictureStore& store,
                            BmpFileHeader& fileHeader);

// The empty picture a refused file leaves: 1024 pixels of 8 bits, no rows.
void EmptyPicture(PictureStore& store);

}  // namespace tolma::picture
