#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace tolma::platform::headless {

// A canvas of RGB pixels in memory; texts are kept as strings with their
// positions and colour, their opaque ground is painted.
class RgbCanvas : public Canvas {
 public:
  struct Text {
    int x, y;
    std::string text;
    Rgb colour{};
  };

  RgbCanvas(int width, int height);

  void SelectPen(Rgb colour) override { pen_ = colour; }
  void SelectBrush(Rgb colour) override { brush_ = colour; }
  void Rectangle(int left, int top, int right, int bottom) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;
  void SetTextColours(Rgb text, Rgb ground) override {
    textColour_ = text;
    textGround_ = ground;
  }
  void DrawBitmap(const Rect& dest, int srcX, int srcY, int srcWidth, int srcHeight,
                  const BitmapView& bitmap) override;

  // Limits drawing to an area (DrawNow); an empty clip means the whole canvas.
  void SetClip(const Rect& area) { clip_ = area; }
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<Text>& texts() const { return texts_; }

 private:
  void Plot(int x, int y, Rgb colour);

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
  std::vector<Text> texts_;
  Rgb pen_{};
  Rgb brush_{255, 255, 255};
  Rgb textColour_{};
  Rgb textGround_{255, 255, 255};
  int penX_ = 0, penY_ = 0;
  Rect clip_{};
};

}  // namespace tolma::platform::headless
