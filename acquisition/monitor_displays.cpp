#include "acquisition/monitor_displays.h"

#include <algorithm>
#include <array>

#include "base/numeric.h"
#include "platform/pens.h"

namespace tolma::acquisition {
namespace {

using platform::Canvas;
using platform::kPenGreen;
using platform::kPenGrey;
using platform::Rgb;

constexpr int kLevelHeight = 256;
constexpr int kLevelMaxWidth = 1024;

constexpr int kTuningBins = 350;
constexpr int kTuningHeight = 230;
constexpr int kTuningBaseline = 199;
constexpr int16_t kTuningCap = 799;  // reaches the top of the display

// The ground of a fresh paint: black pen, black brush.
void ClearToBlack(Canvas& c, int right, int bottom) {
  c.SelectPen(platform::kStockBlack);
  c.SelectBrush(platform::kStockBlack);
  c.Rectangle(0, 0, right, bottom);
}

void HorizontalMark(Canvas& c, int y, int length) {
  c.MoveTo(0, y);
  c.LineTo(length, y);
}

}  // namespace

// Each column gets two segments of four samples; a segment is drawn at the
// pair that strays furthest from zero.
void ShowLevelTest(Program& program) {
  picture::ViewState& view = program.view;
  const int width = view.clientWidth;
  view.updateRect = Rect{0, 0, view.clientWidth, kLevelHeight};
  const float* x = program.hfData.data();
  const double scale = program.run.status.sampleScale;
  const int n = std::min(kLevelMaxWidth, width);

  program.window.DrawNow(view.updateRect, [&](Canvas& c) {
    ClearToBlack(c, width, kLevelHeight);
    c.SelectPen(kPenGrey);
    HorizontalMark(c, 128, n);
    HorizontalMark(c, 28, n);
    HorizontalMark(c, 228, n);

    c.SelectPen(kPenGreen);
    c.MoveTo(0, 128 + TruncInt32(x[0] * scale));
    for (int k = 0; k < 2 * n; ++k) {
      int32_t peak = 128;
      for (int j = 0; j <= 2; j += 2) {
        const size_t at = static_cast<size_t>(4 * k + j);
        const int32_t v = TruncInt32((static_cast<double>(x[at + 1]) + x[at]) * scale) / 2 + 128;
        if (v > peak && v > 128) peak = v;
        if (v < peak && v < 128) peak = v;
      }
      c.LineTo(k / 2, peak);
    }
  });
}

// One bin is 1/150 of the shift: black lands in bin 100, white in bin 250.
void ShowFmTuning(Program& program) {
  picture::ViewState& view = program.view;
  view.updateRect = Rect{0, 0, kTuningBins, kTuningHeight};

  std::array<float, engine::kBlockSamples> levels;
  program.decoder.FmTuningLevels(program.hfData.data(), levels.data());
  std::array<int16_t, kTuningBins> histogram{};
  for (const float m : levels) {
    const int32_t bin = TruncInt32(static_cast<double>(m) * 150) + 100;
    if (bin >= 0 && bin < kTuningBins) ++histogram[static_cast<size_t>(bin)];
  }
  for (int16_t& count : histogram) count = std::min(count, kTuningCap);

  program.window.DrawNow(view.updateRect, [&](Canvas& c) {
    c.SetTextColours(kPenGrey, platform::kStockBlack);
    ClearToBlack(c, kTuningBins, kTuningHeight);
    c.SelectPen(kPenGrey);
    c.MoveTo(100, 0);
    c.LineTo(100, 200);
    c.TextOut(90, 205, "black");
    c.MoveTo(250, 0);
    c.LineTo(250, 200);
    c.TextOut(240, 205, "white");
    // Other drawing on the same canvas expects the usual text colours.
    c.SetTextColours(platform::kStockBlack, platform::kStockWhite);

    c.SelectPen(kPenGreen);
    c.MoveTo(0, kTuningBaseline - histogram[0] / 4);
    for (int b = 0; b < kTuningBins; ++b) {
      c.LineTo(b, kTuningBaseline - histogram[static_cast<size_t>(b)] / 4);
    }
  });
}

}  // namespace tolma::acquisition
