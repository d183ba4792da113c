#pragma once

#include <QFont>
#include <QRect>

namespace tolma::platform::qt {

// Dialog units measured from a font: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int averageWidth, int height) : averageWidth_(averageWidth), height_(height) {}

  int X(int units) const { return Scale(units, averageWidth_, 4); }
  int Y(int units) const { return Scale(units, height_, 8); }
  QRect ToPixels(int x, int y, int width, int height) const;

  int averageWidth() const { return averageWidth_; }
  int height() const { return height_; }

 private:
  // Rounded to the nearest pixel, halves away from zero.
  static int Scale(int units, int base, int divisor);

  int averageWidth_;
  int height_;
};

// The font the dialogs are laid out in; the point size comes from the template.
QFont DialogFont(int points);

}  // namespace tolma::platform::qt
