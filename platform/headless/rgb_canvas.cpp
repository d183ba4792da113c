/*
 * Draws into an array of pixels, top row first. Shapes, text grounds and bitmaps all write through
 * Plot, which drops points outside the canvas or the clip, so they may reach past the edges. Texts
 * are listed even where their ground is clipped away.
 */
#include "platform/headless/rgb_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/bitmap_pixels.h"

namespace tolma::platform::headless {

RgbCanvas::RgbCanvas(int width, int height) {
  Resize(width, height);
}

void RgbCanvas::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // All pixels turn black, while the recorded texts stay. The cast widens the product before it
  // can overflow int.
  pixels_.assign(static_cast<size_t>(width_) * height_, Rgb{});
}

void RgbCanvas::Plot(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const bool clipped = clip_.right > clip_.left && clip_.bottom > clip_.top;
  if (clipped && (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom)) {
    return;
  }
  pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void RgbCanvas::Rectangle(int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // With left 2 and right 5, columns 2 to 4 are drawn, 2 and 4 as border.
      const bool border = x == left || x == right - 1 || y == top || y == bottom - 1;
      Plot(x, y, border ? pen_ : brush_);
    }
  }
}

void RgbCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

// The end point itself is not drawn, as with the usual line primitive.
void RgbCanvas::LineTo(int x, int y) {
  int x0 = penX_, y0 = penY_;
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  // Bresenham's method: err tells which axis steps next, in whole numbers. From (0, 0) to (3, 1),
  // dx is 3, dy is -1 and err starts at 2; the points drawn are (0, 0), (1, 0) and (2, 1).
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    Plot(x0, y0, pen_);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  MoveTo(x, y);
}

void RgbCanvas::TextOut(int x, int y, std::string_view text) {
  texts_.push_back({x, y, std::string(text), textColour_});
  // A fixed 8 x 16 cell per character stands in for the font.
  for (int yy = y; yy < y + 16; ++yy) {
    for (int xx = x; xx < x + 8 * static_cast<int>(text.size()); ++xx) {
      Plot(xx, yy, textGround_);
    }
  }
}

void RgbCanvas::DrawBitmap(const Rect& dest, int srcX, int srcY, int srcWidth, int srcHeight,
                           const BitmapView& bitmap) {
  const int w = dest.right - dest.left;
  const int h = dest.bottom - dest.top;
  if (w <= 0 || h <= 0 || srcWidth <= 0 || srcHeight <= 0 || !DrawableBitmap(bitmap)) return;
  for (int dy = 0; dy < h; ++dy) {
    // With h 4, srcY 0 and srcHeight 2, the screen rows 0 to 3 show the bitmap rows 1, 1, 0, 0.
    const int row = SourceRow(dy, h, srcY, srcHeight);
    // Rows and columns outside the bitmap are skipped and leave the canvas as it was.
    if (row < 0 || row >= bitmap.height) continue;
    const uint8_t* bits = bitmap.bits + static_cast<size_t>(row) * bitmap.rowStride;
    for (int dx = 0; dx < w; ++dx) {
      const int col = SourceColumn(dx, w, srcX, srcWidth);
      if (col < 0 || col >= bitmap.width) continue;
      const uint8_t* q = bitmap.colourTable + 4 * PackedPixel(bits, col, bitmap.bitsPerPixel);
      Plot(dest.left + dx, dest.top + dy, Rgb{q[2], q[1], q[0]});
    }
  }
}

}  // namespace tolma::platform::headless
