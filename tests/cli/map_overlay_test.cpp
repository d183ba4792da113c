// A synthesised pass of known land and sea, decoded and overlaid with the
// map it was drawn from: the coastlines must lie on the picture's coasts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <gdal.h>

#include "geo/land_mask.h"
#include "geo/world_map.h"
#include "tests/cli/cli_run.h"
#include "tests/cli/map_data.h"
#include "tests/cli/png_pixels.h"
#include "tests/geo/noaa19_elements.h"

namespace tolma::test {
namespace {

// A southbound pass of the NOAA 19 test set over Scandinavia and the North
// Sea, five minutes.
constexpr const char* kStart = "2016-11-21T03:50:00Z";
constexpr int kLines = 600;

bool IsCoast(const uint8_t* p) {
  return p[0] == 255 && p[1] == 224 && p[2] == 0;
}

struct Alignment {
  int edges = 0;
  int within2 = 0;
  double worst = 0;
};

// Every land-sea edge of the plain picture's channel A image, against the
// nearest coast pixel of the overlay. The exact decoder's last rows are of
// the silence after the pass: they are left out.
Alignment Measure(const RgbPixels& plain, const RgbPixels& overlay, int imageFrom, int imageTo) {
  Alignment a;
  constexpr int kSearch = 6;
  constexpr int kSilentRows = 4;
  for (int y = kSearch; y + kSearch + kSilentRows < plain.height; ++y) {
    for (int x = imageFrom + kSearch; x + 1 < imageTo - kSearch; ++x) {
      const bool here = plain.At(x, y)[0] > 120, right = plain.At(x + 1, y)[0] > 120;
      const bool below = plain.At(x, y + 1)[0] > 120;
      if (here == right && here == below) continue;
      double nearest = 1e9;
      for (int dy = -kSearch; dy <= kSearch; ++dy) {
        for (int dx = -kSearch; dx <= kSearch; ++dx) {
          if (IsCoast(overlay.At(x + dx, y + dy))) nearest = std::min(nearest, std::hypot(dx, dy));
        }
      }
      ++a.edges;
      if (nearest <= 2) ++a.within2;
      a.worst = std::max(a.worst, nearest);
    }
  }
  return a;
}

// The vertical shift that lays the most coast pixels of one overlay on the other's.
int BestShift(const RgbPixels& from, const RgbPixels& to) {
  int best = 0, bestCount = -1;
  for (int shift = -20; shift <= 20; ++shift) {
    int count = 0;
    for (int y = 25; y + 25 < from.height; ++y) {
      for (int x = 0; x < from.width; ++x) {
        if (IsCoast(from.At(x, y)) && IsCoast(to.At(x, y + shift))) ++count;
      }
    }
    if (count > bestCount) {
      bestCount = count;
      best = shift;
    }
  }
  return best;
}

class MapOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    TOLMA_NEED_MAP_DATA();
    std::ofstream(folder_.dir / "noaa19.tle") << geo::test::kNoaa19Tle;
    const CliResult synth =
        folder_.Run(std::string("synth apt --tle noaa19.tle --start ") + kStart + " --lines " +
                    std::to_string(kLines) + " -o pass.wav");
    ASSERT_EQ(synth.exitCode, 0) << synth.err;
  }

  RgbPixels Decode(const std::string& decoder, const std::string& extra, const std::string& name) {
    const CliResult r =
        folder_.Run("decode pass.wav --quiet " + decoder + " --tle noaa19.tle --start " + kStart +
                    " --png " + name + "-plain.png --map-overlay " + name + ".png " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadPng((folder_.dir / (name + ".png")).string());
  }

  CliFolder folder_{"map-overlay"};
};

TEST_F(MapOverlay, CoastlinesLieOnTheDrawnCoastsForEachDecoder) {
  struct Case {
    const char* name;
    std::string decoder;
    int width;
  };
  const Case cases[] = {
      {"exact-2080", "--config " + ExampleConfiguration() + " --preset APT-2080", 2080},
      {"exact-default", "", 1000},
      {"enhanced", "--enhanced --config " + ExampleConfiguration() + " --preset APT-2080", 2080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbPixels overlay = Decode(c.decoder, "", c.name);
    const RgbPixels plain = ReadPng((folder_.dir / (std::string(c.name) + "-plain.png")).string());
    ASSERT_EQ(overlay.width, c.width);
    ASSERT_EQ(plain.height, overlay.height);
    // Inside channel A's image words (86 to 995 of the line's 2080) by more
    // than the exact decoder's rows lag the line (20 words).
    const Alignment a = Measure(plain, overlay, 110 * c.width / 2080, 970 * c.width / 2080);
    ASSERT_GT(a.edges, 1000);
    EXPECT_GE(a.within2, a.edges * 99 / 100)
        << a.within2 << " of " << a.edges << ", worst " << a.worst;
  }
}

// The GeoTIFF of the pass: every pixel it fills shows land where the map
// has land.
TEST_F(MapOverlay, TheMapOfThePassShowsLandWhereTheMapHasIt) {
  const CliResult r =
      folder_.Run(std::string("decode pass.wav --quiet --enhanced --tle noaa19.tle --start ") +
                  kStart + " --map pass.tif");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(folder_.dir / "pass.tfw"));
  GDALAllRegister();
  GDALDatasetH d = GDALOpen((folder_.dir / "pass.tif").string().c_str(), GA_ReadOnly);
  ASSERT_NE(d, nullptr);
  double t[6];
  GDALGetGeoTransform(d, t);
  const int w = GDALGetRasterXSize(d), h = GDALGetRasterYSize(d);
  std::vector<uint8_t> band(static_cast<size_t>(w) * h);
  ASSERT_EQ(
      GDALRasterIO(GDALGetRasterBand(d, 1), GF_Read, 0, 0, w, h, band.data(), w, h, GDT_Byte, 0, 0),
      CE_None);
  GDALClose(d);
  const geo::WorldMap map = geo::ReadWorldMap(std::filesystem::path(CliPath()).parent_path() /
                                              "share/tolma/world-atlas/countries-50m.json");
  const geo::LandMask land(map, t[3] + h * t[5], t[3], t[0], t[0] + w * t[1], 0.01);
  int filled = 0, agree = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t v = band[static_cast<size_t>(y) * w + x];
      if (v == 0) continue;
      ++filled;
      const bool isLand = land.IsLand(t[3] + (y + 0.5) * t[5], t[0] + (x + 0.5) * t[1]);
      if ((v > 120) == isLand) ++agree;
    }
  }
  ASSERT_GT(filled, 100000);
  EXPECT_GE(agree, filled * 99 / 100) << agree << " of " << filled;
}

TEST_F(MapOverlay, FiveSecondsLaterMovesTheCoastsTenLinesUp) {
  const std::string decoder = "--config " + ExampleConfiguration() + " --preset APT-2080";
  const RgbPixels now = Decode(decoder, "", "now");
  const RgbPixels later = Decode(decoder, "--time-offset-s 5", "later");
  ASSERT_EQ(now.height, later.height);
  // A clock 5 s late puts every line 5 s later: a place is reached 10 lines sooner.
  EXPECT_EQ(BestShift(now, later), -10);
}

// The real NOAA 19 clip, 48 kHz, with the test set and an assumed time that
// puts it over the Polish coast: coastlines land in the picture.
TEST(MapOverlayRealClip, TheCoastCrossesTheStrip) {
  const auto clip =
      SharedDir() / "recordings" / "apt" / "longhairedhacker_noaa19_short_48k_s16.wav";
  if (!std::filesystem::exists(clip) || !MapDataBuilt()) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") FAIL() << "missing " << clip << " or the map";
    GTEST_SKIP() << "no shared recordings beside the project, or no map data in the build";
  }
  CliFolder f("map-overlay-real");
  std::ofstream(f.dir / "noaa19.tle") << geo::test::kNoaa19Tle;
  const CliResult r = f.Run("decode '" + clip.string() +
                            "' -o clip.bmp --quiet --resample --enhanced --tle noaa19.tle "
                            "--start 2016-11-20T13:57:40Z --map-overlay clip.png --json");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"track\":[[54.3"), std::string::npos) << r.out;
  const RgbPixels overlay = ReadPng((f.dir / "clip.png").string());
  int coast = 0;
  for (int y = 0; y < overlay.height; ++y) {
    for (int x = 0; x < overlay.width; ++x) coast += IsCoast(overlay.At(x, y)) ? 1 : 0;
  }
  EXPECT_GT(coast, 100);
}

}  // namespace
}  // namespace tolma::test
