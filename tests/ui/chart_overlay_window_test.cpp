// The map over a fax chart in the window: the chart's area given in a
// prompt, the overlay shown in the view, and the probe telling where a pixel
// lies.

#include "acquisition/wave_fixture.h"
#include "resources/command_id.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

class ChartOverlayWindowTest : public UiFixture {
 protected:
  // A chart of the North Atlantic and Europe at IOC 288, taken as stations
  // send it (Edit > Automatic Fax Mode).
  void DecodeChart() {
    StartIn("ui-chart-overlay", Configuration());
    synth::WefaxOptions o;
    o.ioc = 288;
    // At 240 lines a minute the 200 lines last 50 seconds.
    o.lpm = 240;
    o.lines = 200;
    o.phasingLines = 15;
    o.pattern = synth::Pattern::Checker;
    test::WriteBytes("chart.wav", *synth::EncodeWave(synth::SynthesiseWefax(o).samples, 16));
    main_->OnCommand(resources::kAutomaticFaxMode);
    // The answer is queued before the command that asks for the file.
    window_->fileChoices.push_back("chart.wav");
    main_->OnCommand(resources::kWaveInputFile);
    main_->OnCommand(resources::kStartProcessing);
    ASSERT_NE(program().picture.pictureValid, 0);
  }
};

TEST_F(ChartOverlayWindowTest, TheAreaGivenPlacesTheChartUnderTheMapAndTheProbeWithinIt) {
  DecodeChart();
  EXPECT_FALSE(window_->menuEnabled[resources::kMapOverlay]) << "no area yet";
  // Two corners as latitude and longitude, west being negative: from 68 N 35 W to 22 N 45 E.
  window_->textAnswers.push_back("mercator:68,-35,22,45");
  main_->OnCommand(resources::kChartArea);
  EXPECT_TRUE(window_->messages.empty());
  EXPECT_EQ(window_->statusText, "Chart Area: mercator:68,-35,22,45");
  ASSERT_TRUE(window_->menuEnabled[resources::kMapOverlay]);

  main_->OnCommand(resources::kMapOverlay);
  EXPECT_TRUE(window_->menuChecked[resources::kMapOverlay]);
  main_->OnPaint(window_->canvas);
  EXPECT_GT(PixelsOf({0, 200, 255}), 100) << "the graticule";
  EXPECT_GT(PixelsOf({255, 224, 0}), 100) << "the coasts of Iceland and Norway";

  main_->OnCommand(resources::kProbeCursor);
  main_->OnLeftButtonUp(300, 100);
  const std::string& probe = window_->statusText;
  ASSERT_TRUE(probe.starts_with("Probe x")) << probe;
  const std::string place = probe.substr(probe.find(": ") + 2);
  // stod stops at the first character that is no part of a number, so the hemisphere letter needs
  // no removal. A place such as "50.1N 12.3W" gives 50.1 here and, read from after the space, 12.3
  // below.
  const double latitude = std::stod(place);
  const double longitude = std::stod(place.substr(place.find(' ') + 1));
  EXPECT_GT(latitude, 22);
  EXPECT_LT(latitude, 68);
  EXPECT_NE(place.find("N "), std::string::npos) << place;
  // The sign is in the last letter, so the limit depends on the side: 35 degrees to the west, 45
  // to the east.
  EXPECT_LT(longitude, place.back() == 'W' ? 35 : 45) << place;

  main_->OnCommand(resources::kMapOverlay);
  // A fresh canvas replaces the painted one, so coast pixels counted below can come from the
  // second paint alone.
  window_->canvas =
      platform::headless::RgbCanvas(window_->canvas.width(), window_->canvas.height());
  main_->OnPaint(window_->canvas);
  EXPECT_EQ(PixelsOf({255, 224, 0}), 0);
}

TEST_F(ChartOverlayWindowTest, ABadAreaIsToldInOneBoxAndNotKept) {
  DecodeChart();
  // One number short of two corners.
  window_->textAnswers.push_back("mercator:68,-35,22");
  main_->OnCommand(resources::kChartArea);
  // Asserted before the first message is read, as the index would be out of range on an empty
  // list.
  ASSERT_EQ(window_->messages.size(), 1u);
  EXPECT_EQ(window_->messages[0].text, "--chart-area: mercator needs LAT1,LON1,LAT2,LON2");
  EXPECT_FALSE(window_->menuEnabled[resources::kMapOverlay]);
  // The rejected text must leave no area behind, which is also why the overlay command stays
  // disabled.
  EXPECT_FALSE(program().map.chartArea);
}

}  // namespace
}  // namespace tolma::ui
