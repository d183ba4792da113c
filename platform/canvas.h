#pragma once

#include <cstdint>
#include <string_view>

#include "base/rect.h"

namespace tolma::platform {

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A bottom-up device-independent bitmap as the picture store holds it: row 0
// is the bottom row; packed pixels fill each byte from its high bits.
struct BitmapView {
  const uint8_t* bits = nullptr;  // row 0
  int32_t width = 0;
  int32_t height = 0;
  int bitsPerPixel = 8;
  int32_t rowStride = 0;
  const uint8_t* colourTable = nullptr;  // 256 entries of blue, green, red, 0
};

// Drawing in client pixels, for painting and for drawing at once into the window.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SelectPen(Rgb colour) = 0;
  virtual void SelectBrush(Rgb colour) = 0;
  // Filled with the brush and bordered with the pen; right and bottom exclusive.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line with the pen from the current position, which then moves there.
  virtual void LineTo(int x, int y) = 0;
  // Text on an opaque ground, its top left corner at (x, y); black on white
  // unless SetTextColours chose others.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // The colours of the following texts. A canvas without it keeps black on white.
  virtual void SetTextColours(Rgb /*text*/, Rgb /*ground*/) {}
  // The source rectangle (srcX, srcY: left column and bottom row) shown in
  // dest. Equal sizes copy pixel for pixel; otherwise whole rows and columns
  // are dropped or repeated, never blended.
  virtual void DrawBitmap(const Rect& dest, int srcX, int srcY, int srcWidth, int srcHeight,
                          const BitmapView& bitmap) = 0;
};

}  // namespace tolma::platform
