// The false colour of the two APT channels: the palette's regions, and each
// output pixel taken from its own place in both channels.
#include "enhanced/false_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "picture/palette.h"
#include "picture/picture_kind.h"

namespace tolma::enhanced {
namespace {

TEST(FalseColour, PaletteRegionsHaveTheirColours) {
  struct Case {
    const char* name;
    double visible, infrared;
    bool (*looks)(int r, int g, int b);
  };
  const Case cases[] = {
      {"sea", 0.05, 0.15, [](int r, int g, int b) { return b > g && g > r && b < 200; }},
      {"vegetation", 0.3, 0.2, [](int r, int g, int b) { return g > r && g > b; }},
      {"desert", 0.9, 0.1, [](int r, int g, int b) { return r >= g && g > b && r > 200; }},
      {"thick cloud", 0.9, 0.9, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }},
      {"cirrus over the sea", 0.05, 0.98,
       [](int r, int g, int b) { return r > 130 && std::abs(r - b) < 30 && std::abs(g - b) < 30; }},
  };
  for (const Case& c : cases) {
    const auto rgb = FalseColourOf(c.visible, c.infrared);
    EXPECT_TRUE(c.looks(rgb[0], rgb[1], rgb[2]))
        << c.name << ": " << +rgb[0] << " " << +rgb[1] << " " << +rgb[2];
  }
  EXPECT_EQ(FalseColourOf(-3, 7), FalseColourOf(0, 1)) << "levels past the ends clip";
}

// A grey picture whose row r holds level a(r) over channel A and b(r) over
// channel B, laid out as the line is placed (or turned, south to north).
picture::PictureStore TwoChannelPicture(int width, int rows, bool northToSouth) {
  picture::PictureStore s = picture::CreatePictureStore(64);
  s.pictureWidth = static_cast<int16_t>(width);
  s.bitsPerPixel = 8;
  s.rowStride = (width + 3) / 4 * 4;
  picture::FillRunPalette(s, picture::PictureKind::Grey, 1);
  s.firstRow = 0;
  s.lastRow = static_cast<int16_t>(rows - 1);
  for (int y = 0; y < rows; ++y) {
    // Top row y is the DIB row rows - 1 - y; turned, it is row y from the bottom.
    const int dibRow = northToSouth ? rows - 1 - y : y;
    for (int x = 0; x < width; ++x) {
      const int position = northToSouth ? x : width - 1 - x;
      const bool channelB = position >= width / 2;
      const int index = channelB ? 199 - 10 * y : 5 * y;
      s.bits[static_cast<size_t>(dibRow * s.rowStride + x)] = static_cast<uint8_t>(index);
    }
  }
  return s;
}

TEST(FalseColour, EveryPixelComesFromItsPlaceInBothChannels) {
  constexpr int kRows = 12;
  for (const int width : {2080, 1000}) {
    const picture::PictureStore picture = TwoChannelPicture(width, kRows, true);
    const picture::RgbPicture straight = FalseColour(picture, true);
    const picture::RgbPicture turned = FalseColour(TwoChannelPicture(width, kRows, false), false);
    SCOPED_TRACE("width " + std::to_string(width));
    ASSERT_EQ(straight.width, std::lround(909.0 * width / 2080));
    ASSERT_EQ(straight.height, kRows);
    for (int y = 0; y < kRows; ++y) {
      const auto grey = [&](int index) { return picture.colourTable[index].red / 255.0; };
      const auto expected = FalseColourOf(grey(5 * y), grey(199 - 10 * y));
      for (int x = 0; x < straight.width; ++x) {
        const size_t at = (static_cast<size_t>(y) * straight.width + x) * 3;
        const size_t turnedAt =
            (static_cast<size_t>(kRows - 1 - y) * turned.width + turned.width - 1 - x) * 3;
        for (int c = 0; c < 3; ++c) {
          ASSERT_EQ(straight.rgb[at + c], expected[static_cast<size_t>(c)])
              << "row " << y << " column " << x;
          ASSERT_EQ(turned.rgb[turnedAt + c], straight.rgb[at + c])
              << "row " << y << " column " << x;
        }
      }
    }
  }
  EXPECT_EQ(FalseColour(picture::CreatePictureStore(4), true).height, 0);
}

}  // namespace
}  // namespace tolma::enhanced
