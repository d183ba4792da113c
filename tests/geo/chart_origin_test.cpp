#include <gtest/gtest.h>

#include "geo/chart_origin.h"

namespace tolma::geo {
namespace {

// Phasing rows of one ground level with a pulse [from, from + length) that
// may run across the row's end, then a chart of vertical stripes.
picture::RgbPicture Picture(int phasingRows, uint8_t ground, int from, int length) {
  picture::RgbPicture p;
  p.width = 200;
  p.height = 40;
  p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint8_t level = x % 20 < 10 ? 255 : 0;
      if (y < phasingRows) {
        const bool inPulse = (x - from + p.width) % p.width < length;
        level = inPulse ? static_cast<uint8_t>(255 - ground) : ground;
      }
      for (int c = 0; c < 3; ++c) p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c] = level;
    }
  }
  return p;
}

TEST(ChartOrigin, ThePhasingPulseTellsWhereTheLinesBegin) {
  struct Case {
    const char* what;
    picture::RgbPicture picture;
    bool found;
    int column, row;
  };
  const Case cases[] = {
      // Black phasing: the white pulse ends at the line start, here across the row's end.
      {"black phasing", Picture(12, 0, 190, 10), true, 0, 12},
      {"black phasing, pulse inside", Picture(8, 0, 60, 8), true, 68, 8},
      // White phasing: the black pulse opens the line.
      {"white phasing", Picture(10, 255, 50, 10), true, 50, 10},
      {"too few phasing rows", Picture(3, 0, 60, 8), false, 0, 0},
      {"no phasing", Picture(0, 0, 0, 0), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChartOrigin origin = FindChartOrigin(c.picture);
    EXPECT_EQ(origin.found, c.found);
    if (!c.found) continue;
    EXPECT_EQ(origin.column, c.column);
    EXPECT_EQ(origin.row, c.row);
    // The chart begins with the stripes' first column, the phasing gone.
    const picture::RgbPicture chart = ChartFromOrigin(c.picture, origin);
    EXPECT_EQ(chart.height, c.picture.height - c.row);
    const int stripe = c.column % 20 < 10 ? 255 : 0;
    EXPECT_EQ(chart.rgb[0], stripe);
  }
}

}  // namespace
}  // namespace tolma::geo
