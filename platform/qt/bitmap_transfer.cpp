/*
 * Draws a bitmap into a QImage with a colour table converted once per call. The area is first cut
 * to the clip, the destination and the image, so the loops can write its rectangles without
 * checking the target's bounds.
 */
#include "platform/qt/bitmap_transfer.h"

#include <array>
#include <vector>

#include "platform/bitmap_pixels.h"

namespace tolma::platform::qt {
namespace {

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
  if (!DrawableBitmap(bitmap)) return;
  const std::array<QRgb, 256> colours = ColoursOf(bitmap);
  const QRegion area = clip & dest & target.rect();
  std::vector<int> columns;
  for (const QRect& part : area) {
    // The columns are the same on every row: found once per part.
    columns.clear();
    for (int x = part.left(); x <= part.right(); ++x) {
      // Counted from dest, not from the part, so a clipped piece shows the same pixels as a full
      // drawing. With dest.left() 10, w 4, srcX 0 and srcWidth 2, x 12 gives column 1.
      const int col = SourceColumn(x - dest.left(), w, srcX, srcWidth);
      // -1 marks a column outside the bitmap, whose target pixels stay unchanged.
      columns.push_back(col >= 0 && col < bitmap.width ? col : -1);
    }
    for (int y = part.top(); y <= part.bottom(); ++y) {
      const int row = SourceRow(y - dest.top(), h, srcY, srcHeight);
      if (row < 0 || row >= bitmap.height) continue;
      const uint8_t* bits = bitmap.bits + static_cast<size_t>(row) * bitmap.rowStride;
      // The cast needs a target with 32 bits per pixel in QRgb layout.
      QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(y)) + part.left();
      for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] >= 0) line[i] = colours[PackedPixel(bits, columns[i], bitmap.bitsPerPixel)];
      }
    }
  }
}

}  // namespace tolma::platform::qt
