// The histogram panel as drawn at once into a 1000 x 700 client area: panel
// corner x0 = 460, y0 = 180; base lines at y 380 and 640.
#include <gtest/gtest.h>

#include "platform/headless/headless_window.h"
#include "ui/histogram_panel.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

using platform::Rgb;

constexpr int kX0 = 460, kY0 = 180;
// The y axis points down, so a height h above a base line is read at base - h. Bin i is read at
// column kX0 + i.
constexpr int kUpperBase = kY0 + 200, kLowerBase = kY0 + 460;
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGrey{128, 128, 128}, kRed{255, 0, 0},
    kBlue{0, 0, 255};

// Calls the drawing function directly on a headless canvas, without a main window. Tests fill the
// bins first and then draw, since Draw shows the calibration as it is at that moment.
class HistogramPanelTest : public ::testing::Test {
 protected:
  HistogramPanelTest() {
    // A grey picture area shows what the panel leaves alone.
    window.canvas.SelectBrush(kGrey);
    window.canvas.SelectPen(kGrey);
    window.canvas.Rectangle(0, 0, 1000, 700);
  }
  // The histograms lie one after another with 500 bins each, so histogram 2 starts at index 1000.
  // In these tests 0 and 1 belong to the upper plot, 2 and 3 to the lower one.
  float* Bins(int histogram) { return calibration.histograms.data() + histogram * 500; }
  void Draw(int16_t channels, int16_t pictureMode) {
    DrawHistogramPanel(window, view, HistogramSource{calibration, channels, pictureMode});
  }
  Rgb At(int x, int y) const { return window.canvas.At(x, y); }

  platform::headless::HeadlessWindow window;
  picture::ViewState view;
  engine::Calibration calibration;
};

TEST_F(HistogramPanelTest, FrameAxesAndTexts) {
  Draw(1, 0);
  // Right and bottom are exclusive: the border's last pixel is 998,698, and 999,699 keeps the grey
  // of the fixture.
  const Rect& r = view.updateRect;
  EXPECT_EQ(r.left, kX0);
  EXPECT_EQ(r.top, kY0 - 20);
  EXPECT_EQ(r.right, 999);
  EXPECT_EQ(r.bottom, 699);
  // The scale runs from 0 near column 50 to 1.00 near column 450, so 0.25 has its tick at column
  // 150 and column 100 has none.
  const std::pair<std::pair<int, int>, Rgb> pixels[] = {
      {{kX0, kY0 - 20}, kBlue},
      {{998, 698}, kBlue},  // the border
      {{999, 699}, kGrey},
      {{kX0 - 1, 300}, kGrey},  // outside the panel
      {{kX0 + 250, kUpperBase}, kBlack},
      {{kX0 + 499, kLowerBase}, kBlack},  // axes
      {{kX0 + 150, kUpperBase + 9}, kBlack},
      {{kX0 + 100, kUpperBase + 9}, kWhite},  // a tick
      {{kX0 + 450, kLowerBase + 5}, kBlack},
      {{kX0 + 200, kUpperBase - 1}, kWhite},
  };
  for (const auto& [xy, colour] : pixels) {
    EXPECT_EQ(At(xy.first, xy.second), colour) << xy.first << "," << xy.second;
  }
  // The texts are compared as an ordered list, so the drawing order counts as well: labels and
  // title of the upper plot, then the same positions 260 pixels lower.
  std::vector<std::tuple<int, int, std::string>> texts;
  for (const auto& t : window.canvas.texts()) texts.emplace_back(t.x, t.y, t.text);
  const std::vector<std::tuple<int, int, std::string>> want = {
      {kX0 + 47, kY0 + 212, "0"},     {kX0 + 138, kY0 + 212, "0.25"},
      {kX0 + 238, kY0 + 212, "0.50"}, {kX0 + 338, kY0 + 212, "0.75"},
      {kX0 + 438, kY0 + 212, "1.00"}, {kX0 + 320, kY0 + 232, "Amplitude Distribution"},
      {kX0 + 47, kY0 + 472, "0"},     {kX0 + 138, kY0 + 472, "0.25"},
      {kX0 + 238, kY0 + 472, "0.50"}, {kX0 + 338, kY0 + 472, "0.75"},
      {kX0 + 438, kY0 + 472, "1.00"}, {kX0 + 320, kY0 + 492, "Luminance/Chrominance"},
  };
  EXPECT_EQ(texts, want);
}

TEST_F(HistogramPanelTest, BinsUpToOneKeepScaleOne) {
  Bins(0)[100] = 1.0f;
  // With scale 1 the height is 200 times the value, so 0.5 ends at 100 pixels. The pixel above
  // each peak is checked too, to catch a curve that is drawn too high.
  Bins(0)[300] = 0.5f;
  Bins(2)[200] = 1.0f;
  Draw(1, 0);
  EXPECT_EQ(At(kX0 + 100, kUpperBase - 200), kBlack) << "a bin of 1 reaches 200 pixels up";
  EXPECT_EQ(At(kX0 + 100, kUpperBase - 201), kWhite);
  EXPECT_EQ(At(kX0 + 300, kUpperBase - 100), kBlack);
  EXPECT_EQ(At(kX0 + 300, kUpperBase - 101), kWhite);
  EXPECT_EQ(At(kX0 + 200, kLowerBase - 200), kBlack);
}

TEST_F(HistogramPanelTest, EachCurveHasItsOwnScale) {
  Bins(0)[100] = 1.0f;
  Bins(1)[100] = 1.0f;
  Bins(1)[300] = 4.0f;  // the second channel's scale becomes 4
  Draw(2, 0);
  // Under a scale shared by both channels this peak would also shrink to 50 pixels.
  EXPECT_EQ(At(kX0 + 100, kUpperBase - 200), kBlack);
  EXPECT_EQ(At(kX0 + 300, kUpperBase - 200), kRed);
  EXPECT_EQ(At(kX0 + 300, kUpperBase - 201), kWhite);
  EXPECT_EQ(At(kX0 + 100, kUpperBase - 50), kRed) << "1 of 4 reaches 50 pixels";
}

TEST_F(HistogramPanelTest, SingleChannelGreyDrawsNoExtraCurves) {
  // Filled on purpose: if the histograms of the second channel or of colour were drawn, their
  // peaks would show at the two pixels read below.
  Bins(1)[100] = 1.0f;
  Bins(3)[100] = 1.0f;
  Draw(1, 0);
  EXPECT_EQ(At(kX0 + 100, kUpperBase - 200), kWhite);
  EXPECT_EQ(At(kX0 + 100, kLowerBase - 200), kWhite);
}

// A flat colour histogram at the top of the lower plot: the pixel at bin i
// belongs to the line towards bin i + 1, so the pen changed at bin b shows
// from column b - 1 on.
TEST_F(HistogramPanelTest, ColourCurveChangesPensByHue) {
  // Equal bins keep the whole curve on one row, so reading along that row shows nothing but the
  // pen colours.
  std::fill_n(Bins(3), 500, 1.0f);
  Draw(1, 1);
  // Pairs such as 98 and 99 or 148 and 149 sit on both sides of a change: the pen chosen at bin
  // 100 first shows in column 99.
  const std::pair<int, Rgb> pens[] = {
      {50, kGrey},          {98, kGrey},          {99, kRed},           {148, kRed},
      {149, {128, 128, 0}}, {199, {0, 255, 0}},   {249, {0, 128, 255}}, {299, kBlue},
      {349, {128, 0, 255}}, {398, {128, 0, 255}}, {399, kGrey},         {480, kGrey},
  };
  for (const auto& [bin, colour] : pens) {
    EXPECT_EQ(At(kX0 + bin, kLowerBase - 200), colour) << "bin " << bin;
  }
}

// Reaches the panel through the main window's command, so it needs a started program.
class HistogramCommandTest : public UiFixture {};

TEST_F(HistogramCommandTest, CommandDrawsThePanel) {
  StartIn("ui-histogram-command", Configuration());
  program().picture.calibValid = 1;
  main_->OnCommand(50);
  EXPECT_EQ(window_->canvas.At(kX0, kY0 - 20), kBlue);
  EXPECT_EQ(window_->canvas.At(kX0 + 250, kUpperBase), kBlack);

  // Its close box in the top right corner repaints the picture under it.
  const Rect box = HistogramCloseBox(program().view);
  EXPECT_EQ(window_->canvas.At(box.left, box.top), kBlack);
  EXPECT_GT(box.left, kX0 + 500);
  EXPECT_LT(box.bottom, kY0);
  const int invalidations = window_->invalidations;
  main_->OnLeftButtonUp((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EXPECT_EQ(window_->invalidations, invalidations + 1);
  main_->OnLeftButtonUp((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EXPECT_EQ(window_->invalidations, invalidations + 1) << "once closed, the box is gone";
}

// Without calibration values the commands say how to have them.
TEST_F(HistogramCommandTest, WithoutValuesTheCommandsSayToTickGenCalibVal) {
  StartIn("ui-histogram-hint", Configuration());
  for (const int id : {40, 50}) {
    main_->OnCommand(id);
    ASSERT_FALSE(window_->messages.empty());
    EXPECT_NE(window_->messages.back().text.find("GenCalibVal"), std::string::npos);
  }
}

}  // namespace
}  // namespace tolma::ui
