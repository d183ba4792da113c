/*
 * Holds the colours and current position of one drawing and applies them when something is drawn,
 * so selecting a pen or brush leaves the painter untouched. Shapes and text go through the
 * painter, while DrawBitmap hands the image itself to the pixel transfer.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include "platform/canvas.h"

namespace tolma::platform::qt {

// Drawing into the window's backing image through an active painter; the
// painter's clip limits every operation, the bitmap transfer included.
class QtCanvas : public Canvas {
 public:
  // Keeps references: the painter must be active on this same target, and both must outlive the
  // canvas.
  QtCanvas(QPainter& painter, QImage& target) : painter_(painter), target_(target) {}

  void SelectPen(Rgb colour) override { pen_ = QColor(colour.red, colour.green, colour.blue); }
  void SelectBrush(Rgb colour) override { brush_ = QColor(colour.red, colour.green, colour.blue); }
  void Rectangle(int left, int top, int right, int bottom) override;
  // LineTo starts here and moves the position to its end, so calls chain.
  void MoveTo(int x, int y) override { position_ = QPoint(x, y); }
  void LineTo(int x, int y) override;
  void SetTextColours(Rgb text, Rgb ground) override {
    text_ = QColor(text.red, text.green, text.blue);
    ground_ = QColor(ground.red, ground.green, ground.blue);
  }
  void TextOut(int x, int y, std::string_view text) override;
  void DrawBitmap(const Rect& dest, int srcX, int srcY, int srcWidth, int srcHeight,
                  const BitmapView& bitmap) override;

 private:
  QPainter& painter_;
  QImage& target_;
  QColor pen_{Qt::black};
  QColor brush_{Qt::white};
  QColor text_{Qt::black};
  QColor ground_{Qt::white};
  QPoint position_;
};

}  // namespace tolma::platform::qt
