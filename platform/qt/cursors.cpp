#include "platform/qt/cursors.h"

#include <QBitmap>
#include <QPainter>

namespace tolma::platform::qt {
namespace {

constexpr int kSize = 32;
constexpr int kHotX = 16;
constexpr int kHotY = 15;
constexpr int kProbeReach = 11;  // a 23 x 23 crosshair around the hot spot

// Black where drawn, transparent elsewhere: the image and its mask are the same.
template <typename Draw>
QCursor LineCursor(Draw draw) {
  QBitmap shape(kSize, kSize);
  shape.fill(Qt::color0);
  {
    QPainter painter(&shape);
    painter.setPen(Qt::color1);
    draw(painter);
  }
  return QCursor(shape, shape, kHotX, kHotY);
}

QCursor ProbeCursor() {
  return LineCursor([](QPainter& p) {
    p.drawLine(kHotX - kProbeReach, kHotY, kHotX + kProbeReach, kHotY);
    p.drawLine(kHotX, kHotY - kProbeReach, kHotX, kHotY + kProbeReach);
  });
}

QCursor CutCursor() {
  return LineCursor([](QPainter& p) { p.drawLine(kHotX, 0, kHotX, kSize - 1); });
}

}  // namespace

QCursor CursorFor(Cursor cursor) {
  switch (cursor) {
    case Cursor::Wait:
      return QCursor(Qt::WaitCursor);
    case Cursor::Probe:
      return ProbeCursor();
    case Cursor::Cut:
      return CutCursor();
    case Cursor::Arrow:
      break;
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace tolma::platform::qt
