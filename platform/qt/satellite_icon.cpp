#include "platform/qt/satellite_icon.h"

#include <QPainter>
#include <QPixmap>

namespace tolma::platform::qt {
namespace {

// Drawn on a 64-unit grid and scaled to each size.
QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);
  p.setPen(QPen(QColor(20, 30, 60), 1.5));
  // Solar panels with their cell lines.
  p.setBrush(QColor(40, 90, 200));
  p.drawRect(QRectF(2, 26, 20, 12));
  p.drawRect(QRectF(42, 26, 20, 12));
  for (const double x : {7.0, 12.0, 17.0, 47.0, 52.0, 57.0})
    p.drawLine(QPointF(x, 26), QPointF(x, 38));
  p.drawLine(QPointF(22, 32), QPointF(26, 32));
  p.drawLine(QPointF(38, 32), QPointF(42, 32));
  // The body.
  p.setBrush(QColor(200, 200, 190));
  p.drawRect(QRectF(26, 22, 12, 20));
  // The dish and its feed, looking down at the weather.
  p.setBrush(QColor(235, 235, 235));
  p.drawChord(QRectF(22, 38, 20, 16), 180 * 16, 180 * 16);
  p.drawLine(QPointF(32, 46), QPointF(32, 58));
  // An antenna on top.
  p.drawLine(QPointF(32, 22), QPointF(32, 8));
  p.setBrush(QColor(220, 60, 40));
  p.drawEllipse(QPointF(32, 7), 3, 3);
  return pixmap;
}

}  // namespace

QIcon SatelliteIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) icon.addPixmap(Draw(size));
  return icon;
}

}  // namespace tolma::platform::qt
