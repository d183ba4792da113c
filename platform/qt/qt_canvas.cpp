#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QRegion>

#include "platform/qt/bitmap_transfer.h"

namespace tolma::platform::qt {

// The border is drawn as four one-pixel strips so that right and bottom stay
// exclusive exactly, whatever the rectangle's size.
void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const int w = right - left;
  const int h = bottom - top;
  painter_.fillRect(left, top, w, h, brush_);
  painter_.fillRect(left, top, w, 1, pen_);
  painter_.fillRect(left, bottom - 1, w, 1, pen_);
  painter_.fillRect(left, top, 1, h, pen_);
  painter_.fillRect(right - 1, top, 1, h, pen_);
}

// A one-pixel pen with a flat cap leaves the end point undrawn, as the
// program's line primitive expects.
void QtCanvas::LineTo(int x, int y) {
  const QPoint end(x, y);
  if (end != position_) {
    painter_.setPen(QPen(pen_, 0, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(position_, end);
  }
  position_ = end;
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics = painter_.fontMetrics();
  painter_.fillRect(x, y, metrics.horizontalAdvance(s), metrics.height(), ground_);
  painter_.setPen(text_);
  painter_.drawText(x, y + metrics.ascent(), s);
}

void QtCanvas::DrawBitmap(const Rect& dest, int srcX, int srcY, int srcWidth, int srcHeight,
                          const BitmapView& bitmap) {
  const QRect area(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
  const QRegion clip = painter_.hasClipping() ? painter_.clipRegion() : QRegion(target_.rect());
  TransferBitmap(target_, clip, area, srcX, srcY, srcWidth, srcHeight, bitmap);
}

}  // namespace tolma::platform::qt
