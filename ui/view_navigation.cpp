#include "ui/view_navigation.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "picture/view.h"

namespace tolma::ui {
namespace {

constexpr double kNotchFactor = 1.4142135623730951;
// From a 2080-pixel line in a quarter of a small window to single pixels
// large enough to count.
constexpr double kSmallestZoom = 1.0 / 16;
constexpr double kLargestZoom = 8;
constexpr double kQuotientTolerance = 1.0 / 64;

int16_t HalfColumns(const picture::ViewState& v) {
  return TruncInt16(v.destWidth / (static_cast<double>(v.zoomX) * 2));
}

int16_t HalfRows(const picture::ViewState& v) {
  return TruncInt16(v.destHeight / (static_cast<double>(v.zoomY) * 2));
}

void Show(acquisition::Program& program) {
  picture::ViewState& v = program.view;
  picture::UpdateView(v, program.picture, program.settings.zoomMode);
  v.anchorCentreX = v.centreX;
  v.anchorCentreY = v.centreY;
  program.window.Invalidate(nullptr);
}

}  // namespace

// The zooms of the double-clicks are powers of 2, whose quotients are exact;
// the tolerance gives back the column that a fitted zoom's rounding takes.
int ColumnsShown(const picture::ViewState& v) {
  return TruncInt16(v.destWidth / static_cast<double>(v.zoomX) + kQuotientTolerance);
}

int RowsShown(const picture::ViewState& v) {
  return TruncInt16(v.destHeight / static_cast<double>(v.zoomY) + kQuotientTolerance);
}

void FitWidth(acquisition::Program& program) {
  picture::ViewState& v = program.view;
  const int width = program.picture.pictureWidth;
  if (width <= 0) return;
  // Rounded up, so that the last column still reaches the client area's edge.
  float zoom = static_cast<float>(static_cast<double>(v.clientWidth) / width);
  while (static_cast<double>(zoom) * width < v.clientWidth) zoom = std::nextafter(zoom, 2.0f);
  v.zoomX = v.zoomY = zoom;
  Show(program);
}

void ZoomAtPointer(acquisition::Program& program, int x, int y, int notches) {
  picture::ViewState& v = program.view;
  if (v.zoomX <= 0 || v.zoomY <= 0) return;
  // The picture point under the pointer, in columns and DIB rows.
  const double column = v.srcX + x / static_cast<double>(v.zoomX);
  const double row = v.srcY + (v.destTop + v.destHeight - 1 - y) / static_cast<double>(v.zoomY);
  const double factor = std::pow(kNotchFactor, notches);
  const auto scaled = [factor](float zoom) {
    return static_cast<float>(std::clamp(zoom * factor, kSmallestZoom, kLargestZoom));
  };
  v.zoomX = scaled(v.zoomX);
  v.zoomY = scaled(v.zoomY);
  // The new rectangle first, then the centre that puts the point back under the pointer.
  picture::UpdateView(v, program.picture, program.settings.zoomMode);
  v.centreX = TruncInt16(column - x / static_cast<double>(v.zoomX)) + HalfColumns(v);
  v.centreY = TruncInt16(row - (v.destTop + v.destHeight - 1 - y) / static_cast<double>(v.zoomY)) +
              HalfRows(v);
  Show(program);
}

void ScrollTo(acquisition::Program& program, platform::ScrollAxis axis, int position) {
  picture::ViewState& v = program.view;
  if (axis == platform::ScrollAxis::Horizontal) {
    v.centreX = TruncInt16(position + HalfColumns(v));
  } else {
    const int srcY = program.picture.lastRow + 1 - position - RowsShown(v);
    v.centreY = TruncInt16(srcY + HalfRows(v));
  }
  Show(program);
}

std::pair<platform::ScrollBar, platform::ScrollBar> ScrollBarsOf(
    const picture::ViewState& v, const picture::PictureStore& picture) {
  platform::ScrollBar across{picture.pictureWidth, ColumnsShown(v), v.srcX};
  platform::ScrollBar down;
  if (picture.HasRows()) {
    const int rows = RowsShown(v);
    down = {picture.lastRow - picture.firstRow + 1, rows, picture.lastRow + 1 - v.srcY - rows};
  }
  return {across, down};
}

}  // namespace tolma::ui
