#include "picture/bmp_load.h"

#include <algorithm>

#include "base/row_stride.h"

namespace tolma::picture {
namespace {

constexpr uint32_t kInfoHeaderBytes = 40;

uint16_t Get16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t Get32(std::span<const uint8_t> b, size_t at) {
  return Get16(b, at) | static_cast<uint32_t>(Get16(b, at + 2)) << 16;
}

BmpFileHeader ParseFileHeader(std::span<const uint8_t> b) {
  return BmpFileHeader{Get16(b, 0), Get32(b, 2), Get16(b, 6), Get16(b, 8), Get32(b, 10)};
}

BitmapInfoHeader ParseInfoHeader(std::span<const uint8_t> b) {
  BitmapInfoHeader h;
  h.biSize = static_cast<int32_t>(Get32(b, 0));
  h.biWidth = static_cast<int32_t>(Get32(b, 4));
  h.biHeight = static_cast<int32_t>(Get32(b, 8));
  h.biPlanes = Get16(b, 12);
  h.biBitCount = Get16(b, 14);
  h.biCompression = Get32(b, 16);
  h.biSizeImage = Get32(b, 20);
  h.biXPelsPerMeter = static_cast<int32_t>(Get32(b, 24));
  h.biYPelsPerMeter = static_cast<int32_t>(Get32(b, 28));
  h.biClrUsed = Get32(b, 32);
  h.biClrImportant = Get32(b, 36);
  return h;
}

// Only the depths the view, the tools and the writer know; a width below 1
// would give rows of no bytes.
bool Compatible(const BitmapInfoHeader& h, int64_t rowStride) {
  const bool knownDepth = h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8;
  return rowStride <= 4000 && knownDepth && h.biWidth >= 1 && h.biWidth <= 4000 &&
         h.biCompression == 0;
}

// A table shorter than 256 entries overwrites only the slots it has, as far
// as its bytes go.
void ReadColourTable(std::span<const uint8_t> table, std::array<RgbQuad, 256>& colours) {
  for (size_t i = 0; i < table.size(); ++i) {
    RgbQuad& q = colours[i / 4];
    uint8_t* const fields[] = {&q.blue, &q.green, &q.red, &q.reserved};
    *fields[i % 4] = table[i];
  }
}

LoadOutcome Refuse(PictureStore& store, LoadOutcome outcome) {
  EmptyPicture(store);
  return outcome;
}

}  // namespace

void EmptyPicture(PictureStore& store) {
  // The whole start-up header, so no field of a refused file stays behind.
  store.header = BitmapInfoHeader{};
  store.pictureWidth = 1024;
  store.bitsPerPixel = 8;
  store.rowStride = 1024;
  store.maxLines = RowCapacity(static_cast<int64_t>(store.bits.size()), store.rowStride);
  store.linesInPicture = 0;
  store.firstRow = 0;
  store.lastRow = -1;
  store.bitsOffset = 0;
  store.pictureValid = 0;
  store.calibValid = 0;
}

LoadOutcome LoadBitmapBytes(std::span<const uint8_t> bytes, PictureStore& store,
                            BmpFileHeader& fileHeader) {
  if (bytes.size() < kFileHeaderBytes) return Refuse(store, LoadOutcome::Truncated);
  fileHeader = ParseFileHeader(bytes);

  const int64_t headerBytes = static_cast<int64_t>(fileHeader.bfOffBits) - kFileHeaderBytes;
  if (headerBytes < kInfoHeaderBytes || headerBytes > kHeaderBlockBytes) {
    return Refuse(store, LoadOutcome::OffsetRefused);
  }
  if (bytes.size() < fileHeader.bfOffBits) return Refuse(store, LoadOutcome::Truncated);
  BitmapInfoHeader info = ParseInfoHeader(bytes.subspan(kFileHeaderBytes, kInfoHeaderBytes));
  if (info.biSize != static_cast<int32_t>(kInfoHeaderBytes) || info.biClrUsed > 256) {
    return Refuse(store, LoadOutcome::OffsetRefused);
  }

  const int64_t rowStride = RowStride(info.biBitCount, info.biWidth);
  if (!Compatible(info, rowStride)) return Refuse(store, LoadOutcome::Incompatible);

  // A top-down file's negative height reads as an unsigned count far beyond
  // any pixel block.
  const uint64_t rows = static_cast<uint32_t>(info.biHeight);
  const uint64_t rowBytes = rows * static_cast<uint64_t>(rowStride);
  const uint64_t imageBytes = info.biSizeImage != 0 ? info.biSizeImage : rowBytes;
  const int64_t blockBytes = static_cast<int64_t>(store.bits.size());
  const auto capacity =
      static_cast<uint64_t>(RowCapacity(blockBytes, static_cast<int32_t>(rowStride)));
  if (rows > capacity || imageBytes > static_cast<uint64_t>(blockBytes)) {
    return Refuse(store, LoadOutcome::TooLarge);
  }
  if (bytes.size() - fileHeader.bfOffBits < imageBytes) {
    return Refuse(store, LoadOutcome::Truncated);
  }

  if (info.biClrUsed < 2) info.biClrUsed = 1u << info.biBitCount;
  // An image size beyond the rows names bytes the picture does not hold: a
  // save would write a file that claims more than it has.
  info.biSizeImage = static_cast<uint32_t>(std::min(imageBytes, rowBytes));
  info.biPlanes = 1;
  store.header = info;
  ReadColourTable(bytes.subspan(kFileHeaderBytes + kInfoHeaderBytes,
                                fileHeader.bfOffBits - kFileHeaderBytes - kInfoHeaderBytes),
                  store.colourTable);
  PaletteFromColourTable(store, info.biClrUsed);

  const auto pixels = bytes.subspan(fileHeader.bfOffBits, imageBytes);
  std::copy(pixels.begin(), pixels.end(), store.bits.begin());
  // Rows the file's image size leaves out must not show the previous picture.
  if (imageBytes < rowBytes) {
    std::fill(store.bits.begin() + static_cast<int64_t>(imageBytes),
              store.bits.begin() + static_cast<int64_t>(rowBytes), uint8_t{0});
  }

  store.pictureWidth = static_cast<int16_t>(info.biWidth);
  store.bitsPerPixel = static_cast<int16_t>(info.biBitCount);
  store.rowStride = static_cast<int32_t>(rowStride);
  store.maxLines = RowCapacity(blockBytes, store.rowStride);
  store.bitsOffset = 0;
  store.linesInPicture = static_cast<int16_t>(info.biHeight);
  store.firstRow = 0;
  store.lastRow = static_cast<int16_t>(info.biHeight - 1);
  store.pictureValid = 1;
  store.calibValid = 0;
  return LoadOutcome::Loaded;
}

}  // namespace tolma::picture
