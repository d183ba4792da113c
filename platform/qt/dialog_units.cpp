#include "platform/qt/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>

namespace tolma::platform::qt {

// The average is taken over the 52 letters, rounded, as dialog units always were.
DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  averageWidth_ = (letters / 26 + 1) / 2;
  height_ = metrics.height();
}

int DialogUnits::Scale(int units, int base, int divisor) {
  const int product = units * base;
  return product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  // Edges are converted, not sizes, so controls that touch in units touch in pixels.
  const int left = X(x);
  const int top = Y(y);
  return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

QFont DialogFont(int points) {
  QFont font = QApplication::font();
  if (points > 0) font.setPointSize(points);
  return font;
}

}  // namespace tolma::platform::qt
