// Reaching every part of a picture wider than the window: Fit Width, the
// scroll bars, the wheel, and the view's commands during a run.
#include <vector>

#include "acquisition/wave_fixture.h"
#include "resources/command_id.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "ui/ui_fixture.h"
#include "ui/view_navigation.h"

namespace tolma::ui {
namespace {

class ViewNavigationTest : public UiFixture {
 protected:
  // A pass decoded at the full APT width of 2080 pixels.
  void DecodeWidePass(int lines) {
    StartIn("ui-view-navigation", Configuration());
    synth::AptOptions o;
    o.lines = lines;
    o.seed = 2;
    test::WriteBytes(dir_ / "wide.wav", *synth::EncodeWave(synth::SynthesiseApt(o).samples, 8));
    program().parameters.pixelsPerLine = 2080;
    window_->fileChoices.push_back("wide.wav");
    main_->OnCommand(resources::kWaveInputFile);
    main_->OnCommand(resources::kStartProcessing);
  }
  const picture::ViewState& view() { return program().view; }
  // Painting is where the scroll bars follow the view.
  void Paint() { main_->OnPaint(window_->canvas); }
};

TEST_F(ViewNavigationTest, FitWidthShowsTheWholeLineAndTheScrollBarsSaySo) {
  DecodeWidePass(200);
  ASSERT_EQ(program().picture.pictureWidth, 2080);
  Paint();
  EXPECT_EQ(window_->horizontalBar, (platform::ScrollBar{2080, 1000, 0}))
      << "at zoom 1 the window shows 1000 of 2080 columns";
  main_->OnScroll(platform::ScrollAxis::Horizontal, 1080);
  EXPECT_EQ(view().srcX, 1080) << "the bar reaches the right edge";

  main_->OnCommand(resources::kFitWidth);
  EXPECT_NEAR(view().zoomX, 1000.0 / 2080, 1e-6);
  EXPECT_EQ(view().zoomY, view().zoomX) << "nothing is stretched";
  EXPECT_EQ(view().srcX, 0);
  EXPECT_GE(view().destWidth, 999);
  Paint();
  EXPECT_GE(window_->horizontalBar.page, window_->horizontalBar.range) << "nothing left to scroll";
}

// The wheel zooms around the pointer: the pixel under it stays under it.
TEST_F(ViewNavigationTest, TheWheelZoomsAtThePointer) {
  DecodeWidePass(200);
  const int x = 700, y = 100;
  const auto column = [this](int px) { return view().srcX + px / view().zoomX; };
  const double before = column(x);
  main_->OnWheel(x, y, 2, {});
  EXPECT_FLOAT_EQ(view().zoomX, 2.0f);
  EXPECT_NEAR(column(x), before, 1.0);
  main_->OnWheel(x, y, -1, {});
  EXPECT_NEAR(view().zoomX, 1.41421356, 1e-6);
  EXPECT_NEAR(column(x), before, 1.0);
  // Reduced below 1, the view starts at column 0 as the double-clicks' does.
  main_->OnWheel(x, y, -3, {});
  EXPECT_FLOAT_EQ(view().zoomX, 0.5f);
  EXPECT_EQ(view().srcX, 0);
}

// During a file run the view's commands act; the run's own stay closed.
TEST_F(ViewNavigationTest, ZoomAndFitActDuringARun) {
  StartIn("ui-view-run", Configuration());
  synth::AptOptions o;
  o.lines = 120;
  test::WriteBytes(dir_ / "pass.wav", *synth::EncodeWave(synth::SynthesiseApt(o).samples, 8));
  window_->fileChoices.push_back("pass.wav");
  main_->OnCommand(resources::kWaveInputFile);
  float zoomDuringRun = 0;
  for (int i = 0; i < 5; ++i) window_->events.push_back([] {});
  window_->events.push_back([&] {
    EXPECT_TRUE(window_->menuEnabled[resources::kFitWidth]);
    EXPECT_TRUE((window_->popupEnabled[{4}]));
    main_->OnCommand(resources::kZoom2);
    zoomDuringRun = view().zoomX;
  });
  main_->OnCommand(resources::kStartProcessing);
  EXPECT_EQ(zoomDuringRun, 2.0f);
  EXPECT_EQ(program().run.status.runMode, 0) << "the run went on to its end";
  EXPECT_EQ(program().picture.pictureValid, 1);
}

}  // namespace
}  // namespace tolma::ui
