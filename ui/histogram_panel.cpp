/*
 * Draws the histogram panel straight onto the window: two plots, one above the other, each made of
 * curves and an axis with the same left edge and height. DrawHistogramPanel works out the panel's
 * place from the client size and leaves it in the view's updateRect. HistogramCloseBox reads the
 * same rectangle later, so its answer holds only while updateRect still describes the panel.
 */
#include "ui/histogram_panel.h"

#include <algorithm>
#include <array>

#include "base/numeric.h"
#include "platform/pens.h"

namespace tolma::ui {
namespace {

using platform::Canvas;
using platform::kPenAzure;
using platform::kPenBlack;
using platform::kPenBlue;
using platform::kPenGreen;
using platform::kPenGrey;
using platform::kPenOlive;
using platform::kPenRed;
using platform::kPenViolet;
using platform::Rgb;

constexpr int kBins = engine::Calibration::kBins;
constexpr int kPlotHeight = 200;
constexpr int kLowerPlot = 260;  // the second plot lies this far below the first

// The colour curve changes its pen at these bins, hue by hue.
struct PenChange {
  int bin;
  Rgb pen;
};
// The bins must ascend: Curve waits for one entry at a time, so an entry out of order would never
// match and would block those after it. Bins 0 to 99 keep the pen the caller selected.
constexpr std::array<PenChange, 7> kColourPens{{{100, kPenRed},
                                                {150, kPenOlive},
                                                {200, kPenGreen},
                                                {250, kPenAzure},
                                                {300, kPenBlue},
                                                {350, kPenViolet},
                                                {400, kPenGrey}}};

// Scaled to its highest bin, but never up: all bins at most 1 keep scale 1.
void Curve(Canvas& c, int x0, int base, const float* bins, bool colourPens) {
  // Starting at 1 also keeps the division below defined when the whole histogram is zero.
  double m = 1.0;
  for (int i = 0; i < kBins; ++i) m = std::max(m, static_cast<double>(bins[i]));
  c.MoveTo(x0, base);
  auto change = kColourPens.begin();
  for (int i = 0; i < kBins; ++i) {
    // The pen changes before the line is drawn, so the segment that ends at bin 100 is already
    // red.
    if (colourPens && change != kColourPens.end() && change->bin == i) c.SelectPen((change++)->pen);
    // Heights are subtracted because y grows downwards: with a highest bin of 50, a bin of 25 lies
    // 25 / 50 * 200 = 100 pixels above the base.
    c.LineTo(x0 + i, base - TruncInt16(bins[i] / m * kPlotHeight));
  }
}

// Bins 50, 150, 250, 350 and 450 stand for the values 0 to 1.
void Axis(Canvas& c, int x0, int top, const char* title) {
  const int base = top + kPlotHeight;
  c.SelectPen(kPenBlack);
  c.MoveTo(x0, base);
  c.LineTo(x0 + kBins, base);
  // A tick at bin t marks the value (t - 50) / 400, so bin 150 is 0.25; bins below 50 hold values
  // under 0.
  for (int t = 50; t < kBins; t += 100) {
    c.MoveTo(x0 + t, base);
    c.LineTo(x0 + t, base + 10);
  }
  c.TextOut(x0 + 47, top + 212, "0");
  c.TextOut(x0 + 138, top + 212, "0.25");
  c.TextOut(x0 + 238, top + 212, "0.50");
  c.TextOut(x0 + 338, top + 212, "0.75");
  c.TextOut(x0 + 438, top + 212, "1.00");
  c.TextOut(x0 + 320, top + 232, title);
}

constexpr int kCloseBoxSize = 16;

// Both the drawing and the click test take the box from here, so they agree. A panel with right
// 800 and top 100 gives left 781, top 103, right 797, bottom 119.
Rect CloseBoxIn(const Rect& panel) {
  const auto at = [](int v) { return static_cast<int16_t>(v); };
  return Rect{at(panel.right - kCloseBoxSize - 3), at(panel.top + 3), at(panel.right - 3),
              at(panel.top + 3 + kCloseBoxSize)};
}

void CloseMark(Canvas& c, const Rect& box) {
  c.SelectPen(kPenBlack);
  c.Rectangle(box.left, box.top, box.right, box.bottom);
  c.MoveTo(box.left + 4, box.top + 4);
  c.LineTo(box.right - 4, box.bottom - 4);
  c.MoveTo(box.right - 5, box.top + 4);
  c.LineTo(box.left + 3, box.bottom - 4);
}

void Panel(Canvas& c, const Rect& r, int x0, int y0, const HistogramSource& s) {
  // Level 1, level 2, brightness, colour, one after the other.
  const float* h = s.calibration.histograms.data();
  // The white rectangle comes first: it covers the picture, and drawn later it would cover the
  // curves.
  c.SelectBrush(platform::kStockWhite);
  c.SelectPen(kPenBlue);
  c.Rectangle(r.left, r.top, r.right, r.bottom);

  c.SelectPen(kPenBlack);
  Curve(c, x0, y0 + kPlotHeight, h, false);
  if (s.channelCount == 2) {
    c.SelectPen(kPenRed);
    Curve(c, x0, y0 + kPlotHeight, h + kBins, false);
  }
  Axis(c, x0, y0, "Amplitude Distribution");

  const int y1 = y0 + kLowerPlot;
  c.SelectPen(kPenBlack);
  Curve(c, x0, y1 + kPlotHeight, h + 2 * kBins, false);
  // Either of the two low bits brings in the colour curve: modes 1, 2 and 3 draw it, 0 and 4 do
  // not.
  if ((s.pictureMode & 3) != 0) {
    c.SelectPen(kPenGrey);
    Curve(c, x0, y1 + kPlotHeight, h + 3 * kBins, true);
  }
  Axis(c, x0, y1, "Luminance/Chrominance");
  CloseMark(c, CloseBoxIn(r));
}

}  // namespace

void DrawHistogramPanel(platform::Window& window, picture::ViewState& view,
                        const HistogramSource& source) {
  // A client area of 1000 by 700 gives x0 460 and y0 180, and a panel from (460, 160) to (999,
  // 699).
  const int x0 = view.clientWidth - 540;
  const int y0 = view.clientHeight - 520;
  view.updateRect =
      Rect{static_cast<int16_t>(x0), static_cast<int16_t>(y0 - 20),
           static_cast<int16_t>(view.clientWidth - 1), static_cast<int16_t>(view.clientHeight - 1)};
  const Rect r = view.updateRect;
  window.DrawNow(r, [&](Canvas& c) { Panel(c, r, x0, y0, source); });
}

Rect HistogramCloseBox(const picture::ViewState& view) {
  return CloseBoxIn(view.updateRect);
}

void DrawHistogramPanel(acquisition::Program& p) {
  DrawHistogramPanel(p.window, p.view,
                     HistogramSource{p.decoder.calibration(), p.parameters.channelCount,
                                     p.parameters.pictureMode});
}

}  // namespace tolma::ui
