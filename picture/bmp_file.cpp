/*
 * Turns a picture store into a BMP, writing the headers byte by byte in little-endian order, so
 * that neither host byte order nor struct padding shows in the file. One function builds the head
 * and points at the pixel rows inside the store; the encoder joins both in memory, and the writer
 * sends them to disk in turn. The store must stay alive and unchanged while those parts are in
 * use.
 */
#include "picture/bmp_file.h"

#include <utility>

#include "platform/replacing_file.h"

namespace tolma::picture {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first: 1078 (0x436) goes out as 36 04 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutInfoHeader(std::vector<uint8_t>& out, const BitmapInfoHeader& h) {
  Put32(out, static_cast<uint32_t>(h.biSize));
  Put32(out, static_cast<uint32_t>(h.biWidth));
  Put32(out, static_cast<uint32_t>(h.biHeight));
  Put16(out, h.biPlanes);
  Put16(out, h.biBitCount);
  Put32(out, h.biCompression);
  Put32(out, h.biSizeImage);
  Put32(out, static_cast<uint32_t>(h.biXPelsPerMeter));
  Put32(out, static_cast<uint32_t>(h.biYPelsPerMeter));
  Put32(out, h.biClrUsed);
  Put32(out, h.biClrImportant);
}

}  // namespace

BitmapFileParts BitmapFileOf(const PictureStore& store, BmpFileHeader& fileHeader) {
  const uint32_t colours = 1u << store.bitsPerPixel;
  // Both row bounds are inclusive: rows 10 to 12 count as 3.
  const int64_t rows = store.HasRows() ? store.lastRow - store.firstRow + 1 : 0;
  const int64_t available = static_cast<int64_t>(store.bits.size()) - store.bitsOffset;
  const int64_t rowBytes = rows * store.rowStride;
  // Rows that would run past the end of the buffer are dropped altogether, not cut short; the file
  // size then covers the head alone.
  const int64_t pixelBytes = rowBytes <= available ? rowBytes : 0;

  fileHeader.bfType = 0x4D42;
  // 14 bytes of file header and 40 of information header, then four per colour: at 8 bits per
  // pixel, 54 + 4 * 256 = 1078.
  fileHeader.bfOffBits = 54 + 4 * colours;
  fileHeader.bfSize = fileHeader.bfOffBits + static_cast<uint32_t>(pixelBytes);

  BitmapFileParts parts;
  std::vector<uint8_t>& out = parts.head;
  out.reserve(fileHeader.bfOffBits);
  Put16(out, fileHeader.bfType);
  Put32(out, fileHeader.bfSize);
  Put16(out, fileHeader.bfReserved1);
  Put16(out, fileHeader.bfReserved2);
  Put32(out, fileHeader.bfOffBits);
  PutInfoHeader(out, store.header);
  for (uint32_t i = 0; i < colours; ++i) {
    const RgbQuad& q = store.colourTable[i];
    out.insert(out.end(), {q.blue, q.green, q.red, q.reserved});
  }
  if (pixelBytes > 0) {
    parts.rows = {store.bits.data() + store.bitsOffset, static_cast<size_t>(pixelBytes)};
  }
  return parts;
}

std::vector<uint8_t> EncodeBitmapFile(const PictureStore& store, BmpFileHeader& fileHeader) {
  BitmapFileParts parts = BitmapFileOf(store, fileHeader);
  std::vector<uint8_t> out = std::move(parts.head);
  out.insert(out.end(), parts.rows.begin(), parts.rows.end());
  return out;
}

// Written under a temporary name and renamed when complete, so a failed
// write never leaves half a picture. The rows go straight from the picture:
// no copy of them is made.
std::optional<int> WriteBitmapFile(const std::string& path, const PictureStore& store,
                                   BmpFileHeader& fileHeader) {
  const BitmapFileParts parts = BitmapFileOf(store, fileHeader);
  platform::ReplacingFile file(path);
  if (const int code = file.Create(); code != 0) return code;
  if (const int code = file.Write(parts.head); code != 0) return code;
  if (const int code = file.Write(parts.rows); code != 0) return code;
  if (const int code = file.Close(); code != 0) return code;
  return std::nullopt;
}

}  // namespace tolma::picture
