// The run palettes: colour table (blue, green, red) and logical palette (red,
// green, blue) alike, against values worked out by hand or by integer rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "picture/palette.h"

namespace tolma::picture {
namespace {

// A store whose colour table holds a marker, so unwritten slots show.
PictureStore MarkedStore() {
  PictureStore s = CreatePictureStore(1);
  s.colourTable.fill(RgbQuad{1, 2, 3, 4});
  return s;
}

void ExpectEntry(const PictureStore& s, int index, int red, int green, int blue) {
  SCOPED_TRACE(testing::Message() << "entry " << index);
  const RgbQuad& q = s.colourTable[static_cast<size_t>(index)];
  EXPECT_EQ(q.red, red);
  EXPECT_EQ(q.green, green);
  EXPECT_EQ(q.blue, blue);
  EXPECT_EQ(q.reserved, 0);
  const PaletteEntry& e = s.palette[static_cast<size_t>(index)];
  EXPECT_EQ(e.red, red);
  EXPECT_EQ(e.green, green);
  EXPECT_EQ(e.blue, blue);
  EXPECT_EQ(e.flags, 0);
}

TEST(RunPalette, GreyKinds) {
  struct Case {
    PictureKind kind;
    int count;
    int (*value)(int);
  };
  const Case cases[] = {
      {PictureKind::Grey, 200,
       [](int i) { return i * 32 / 25; }},  // i x 1.28: 0, 1, 2, 3, 5 .. 254
      {PictureKind::OneBit, 2, [](int i) { return 255 * i; }},
      {PictureKind::FourBit, 16, [](int i) { return 17 * i; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    PictureStore s = MarkedStore();
    FillRunPalette(s, c.kind, 1.0f);
    EXPECT_EQ(s.paletteCount, c.count);
    for (int i = 0; i < c.count; ++i) ExpectEntry(s, i, c.value(i), c.value(i), c.value(i));
    EXPECT_EQ(s.colourTable[static_cast<size_t>(c.count)].reserved, 4) << "written past the count";
  }
  PictureStore grey = MarkedStore();
  FillRunPalette(grey, PictureKind::Grey, 1.0f);
  EXPECT_EQ(grey.colourTable[4].red, 5);
  EXPECT_EQ(grey.colourTable[199].red, 254);
}

// Without colour each of the 28 steps is eight times the same grey, except
// colour 7, which is 5 brighter (and limited to 255 at the top step).
TEST(RunPalette, ColourWithoutColourIsGreySteps) {
  PictureStore s = MarkedStore();
  FillRunPalette(s, PictureKind::Colour, 0.0f);
  EXPECT_EQ(s.paletteCount, 224);
  for (int i = 0; i < 28; ++i) {
    const int grey = i * 944 / 100;
    for (int j = 0; j < 8; ++j) {
      const int v = j == 7 ? std::min(255, (i * 944 + 500) / 100) : grey;
      ExpectEntry(s, 8 * i + j, v, v, v);
    }
  }
  EXPECT_EQ(s.colourTable[223].red, 255);
  EXPECT_EQ(s.colourTable[224].reserved, 4);
}

// Entries worked out by hand: base 9.44 i, the boosts of colour j times
// k = saturation x colorAmp, and the luminance-keeping shift on every channel.
TEST(RunPalette, ColourEntries) {
  struct Case {
    int i, j;
    float colorAmp;
    int red, green, blue;
  };
  const Case cases[] = {
      {20, 2, 1, 203, 186, 158},  // red and green boosted
      {5, 6, 2, 31, 43, 111},     // dark step: saturation 0.5
      {3, 3, 1, 22, 32, 22},      // saturation 0.3
      {9, 5, 1, 74, 85, 110},     // saturation 0.9
      {27, 1, 1, 255, 242, 242},  // red limited at 255
      {15, 6, 3, 93, 129, 255},   // blue limited
      {10, 4, 10, 0, 181, 255},   // red pushed below 0
      {0, 7, 3, 5, 5, 5},         // colour 7 is +5 whatever colorAmp
      {0, 1, 5, 0, 0, 0},         // step 0 has no saturation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "i " << c.i << " j " << c.j << " colorAmp " << c.colorAmp);
    PictureStore s = MarkedStore();
    FillRunPalette(s, PictureKind::Colour, c.colorAmp);
    ExpectEntry(s, 8 * c.i + c.j, c.red, c.green, c.blue);
  }
}

TEST(PaletteFromColourTable, CopiesTheFirstEntries) {
  PictureStore s = MarkedStore();
  s.colourTable[0] = RgbQuad{10, 20, 30, 99};
  s.colourTable[1] = RgbQuad{40, 50, 60, 0};
  PaletteFromColourTable(s, 2);
  EXPECT_EQ(s.paletteCount, 2);
  EXPECT_EQ(s.palette[0].red, 30);
  EXPECT_EQ(s.palette[0].green, 20);
  EXPECT_EQ(s.palette[0].blue, 10);
  EXPECT_EQ(s.palette[0].flags, 0);
  EXPECT_EQ(s.palette[1].red, 60);
  // A count from a file larger than the table stops at 256.
  PaletteFromColourTable(s, 100000);
  EXPECT_EQ(s.paletteCount, 256);
}

}  // namespace
}  // namespace tolma::picture
