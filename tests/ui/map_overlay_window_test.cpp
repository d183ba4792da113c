// The map over a picture in the window: an orbit loaded, the overlay shown
// in the view, and the probe telling where a pixel lies.
#include <fstream>

#include "acquisition/wave_fixture.h"
#include "resources/command_id.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "tests/geo/noaa19_elements.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

class MapOverlayWindowTest : public UiFixture {
 protected:
  // A pass recorded from 2016-11-21 03:50:00 UTC, as its name says: NOAA 19
  // flies south over Scandinavia then.
  void DecodePass() {
    StartIn("ui-map-overlay", Configuration());
    synth::AptOptions o;
    o.lines = 240;
    test::WriteBytes(dir_ / "noaa19-20161121-035000.wav",
                     *synth::EncodeWave(synth::SynthesiseApt(o).samples, 8));
    std::ofstream(dir_ / "noaa19.tle") << geo::test::kNoaa19Tle;
    window_->fileChoices.push_back("noaa19-20161121-035000.wav");
    main_->OnCommand(resources::kWaveInputFile);
    main_->OnCommand(resources::kStartProcessing);
    ASSERT_NE(program().picture.pictureValid, 0);
  }
};

TEST_F(MapOverlayWindowTest, TheOverlayNeedsAnOrbitThenShowsTheMapAndTheProbeItsPlace) {
  DecodePass();
  EXPECT_FALSE(window_->menuEnabled[resources::kMapOverlay]) << "no orbit yet";
  main_->OnCommand(resources::kMapOverlay);
  EXPECT_EQ(window_->statusText,
            "Map Overlay needs the satellite's orbit: Zoom & Move > Orbit (TLE)");

  window_->fileChoices.push_back("noaa19.tle");
  main_->OnCommand(resources::kLoadOrbit);
  EXPECT_EQ(window_->statusText, "Orbit: NOAA 19, elements of 2016-11-20 12:00:00.0 UTC");
  EXPECT_TRUE(window_->menuEnabled[resources::kMapOverlay]);

  main_->OnCommand(resources::kMapOverlay);
  EXPECT_TRUE(window_->menuChecked[resources::kMapOverlay]);
  // The synthesiser's markers begin with the first line, 2 s after the start
  // the name gives.
  EXPECT_EQ(window_->statusText, "Map Overlay: the minute markers moved the pass by -2.0 s");
  main_->OnPaint(window_->canvas);
  EXPECT_GT(PixelsOf({0, 200, 255}), 100) << "the graticule";
  EXPECT_GT(PixelsOf({255, 224, 0}), 100) << "the coasts of Norway and Sweden";

  main_->OnCommand(resources::kProbeCursor);
  main_->OnLeftButtonUp(300, 100);  // in channel A's image
  const std::string& probe = window_->statusText;
  ASSERT_TRUE(probe.starts_with("Probe x")) << probe;
  const double latitude = std::stod(probe.substr(probe.find(": ") + 2));
  EXPECT_GT(latitude, 55);
  EXPECT_LT(latitude, 70);
  EXPECT_NE(probe.find("N "), std::string::npos);
  EXPECT_EQ(probe.back(), 'E');

  main_->OnCommand(resources::kMapOverlay);
  EXPECT_FALSE(window_->menuChecked[resources::kMapOverlay]);
  window_->canvas =
      platform::headless::RgbCanvas(window_->canvas.width(), window_->canvas.height());
  main_->OnPaint(window_->canvas);
  EXPECT_EQ(PixelsOf({255, 224, 0}), 0);
}

TEST_F(MapOverlayWindowTest, AnOrbitFileThatIsNoOrbitIsToldInABox) {
  DecodePass();
  std::string damaged = geo::test::kNoaa19Tle;
  damaged[30] = '9';
  std::ofstream(dir_ / "damaged.tle") << damaged;
  window_->fileChoices.push_back("damaged.tle");
  main_->OnCommand(resources::kLoadOrbit);
  ASSERT_EQ(window_->messages.size(), 1u);
  EXPECT_EQ(window_->messages[0].text, "damaged.tle: line 2: wrong checksum on line 1");
  EXPECT_FALSE(window_->menuEnabled[resources::kMapOverlay]);
}

}  // namespace
}  // namespace tolma::ui
