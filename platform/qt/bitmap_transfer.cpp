#include "platform/qt/bitmap_transfer.h"

#include <array>

namespace tolma::platform::qt {
namespace {

int PixelIndex(const uint8_t* row, int x, int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
    default:
      return row[x];
  }
}

std::array<QRgb, 256> ColoursOf(const BitmapView& bitmap) {
  std::array<QRgb, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint8_t* q = bitmap.colourTable + 4 * i;
    colours[i] = qRgb(q[2], q[1], q[0]);
  }
  return colours;
}

}  // namespace

void TransferBitmap(QImage& target, const QRegion& clip, const QRect& dest, int srcX, int srcY,
                    int srcWidth, int srcHeight, const BitmapView& bitmap) {
  const int w = dest.width();
  const int h = dest.height();
  if (w <= 0 || h <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
  if (bitmap.bits == nullptr || bitmap.colourTable == nullptr) return;
  if (bitmap.bitsPerPixel != 1 && bitmap.bitsPerPixel != 4 && bitmap.bitsPerPixel != 8) return;
  const std::array<QRgb, 256> colours = ColoursOf(bitmap);
  const QRegion area = clip & dest & target.rect();
  for (const QRect& part : area) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      const int dy = y - dest.top();
      // Screen rows go down while bitmap rows go up: the top screen row shows
      // the source's top row.
      const int row =
          srcY + srcHeight - 1 - static_cast<int>(static_cast<int64_t>(dy) * srcHeight / h);
      if (row < 0 || row >= bitmap.height) continue;
      const uint8_t* bits = bitmap.bits + static_cast<size_t>(row) * bitmap.rowStride;
      auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
      for (int x = part.left(); x <= part.right(); ++x) {
        const int dx = x - dest.left();
        const int col = srcX + static_cast<int>(static_cast<int64_t>(dx) * srcWidth / w);
        if (col < 0 || col >= bitmap.width) continue;
        line[x] = colours[PixelIndex(bits, col, bitmap.bitsPerPixel)];
      }
    }
  }
}

}  // namespace tolma::platform::qt
