// The mouse tools: arming and their exclusion, the probe's text, Correct x on
// packed and byte pixels against a reference written here, Substitute Line.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/decode_harness.h"
#include "ui/mouse_tools.h"

namespace tolma::ui {
namespace {

using platform::Cursor;

constexpr uint8_t kPadding = 0xEE;

// Pixel x of a row, read the plain way for each depth.
int PixelOf(const uint8_t* row, int x, int bits) {
  if (bits == 8) return row[x];
  if (bits == 4) return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

class MouseToolsTest : public ::testing::Test {
 protected:
  acquisition::Program& p() { return *h.program; }
  picture::PictureStore& s() { return p().picture; }
  platform::headless::HeadlessWindow& w() { return h.window; }

  // A loaded picture shown at zoom 1 from the top left of a 1000 x 700 client
  // area. Pixel bytes come from a fixed sequence, padding bytes of 8-bit rows
  // are kPadding; colour entry i is grey from black (0) to white (the top value).
  void Load(int width, int height, int bits) {
    s().pictureWidth = static_cast<int16_t>(width);
    s().bitsPerPixel = static_cast<int16_t>(bits);
    s().rowStride = (width * bits + 31) / 32 * 4;
    s().header.biWidth = width;
    s().header.biHeight = height;
    s().header.biBitCount = static_cast<uint16_t>(bits);
    s().header.biSizeImage = static_cast<uint32_t>(height * s().rowStride);
    s().linesInPicture = static_cast<int16_t>(height);
    s().maxLines = picture::RowCapacity(static_cast<int64_t>(s().bits.size()), s().rowStride);
    s().firstRow = 0;
    s().lastRow = static_cast<int16_t>(height - 1);
    const int top = (1 << bits) - 1;
    for (int i = 0; i <= top; ++i) {
      const auto g = static_cast<uint8_t>(i * 255 / top);
      s().colourTable[static_cast<size_t>(i)] = picture::RgbQuad{g, g, g, 0};
    }
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
      for (int i = 0; i < s().rowStride; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const bool padding = bits == 8 && i >= width;
        Row(y)[i] = padding ? kPadding : static_cast<uint8_t>(seed >> 24);
      }
    }
    s().pictureValid = 1;
    picture::ViewState& v = p().view;
    v.zoomX = v.zoomY = 1.0f;
    v.centreX = v.centreY = 0;
    picture::UpdateView(v, s(), p().settings.zoomMode);
  }

  uint8_t* Row(int y) { return s().bits.data() + static_cast<size_t>(y) * s().rowStride; }
  std::vector<uint8_t> Bytes() {
    return {s().bits.begin(), s().bits.begin() + s().linesInPicture * s().rowStride};
  }
  // Screen y of the middle of DIB row `row` at zoom 1.
  int ScreenY(int row) { return p().view.destHeight - 1 - row; }

  void Click(int x, int y) { OnToolClick(p(), tools, x, y); }
  const platform::headless::RgbCanvas::Text& LastText() { return w().canvas.texts().back(); }

  test::Harness h;
  ToolState tools;
};

TEST_F(MouseToolsTest, ToolsExcludeEachOther) {
  Load(64, 8, 8);
  ProbeCursorCommand(p(), tools);
  EXPECT_TRUE(w().menuChecked[55]);
  EXPECT_FALSE(w().menuEnabled[80]);
  EXPECT_FALSE(w().menuEnabled[81]);
  EXPECT_EQ(p().view.cursorState, 2);
  CorrectXCommand(p(), tools);
  SubstituteLineCommand(p(), tools);
  EXPECT_EQ(tools.correctXMode, 0) << "no edit tool while the probe is on";
  EXPECT_EQ(tools.substituteStep, 0);
  ProbeCursorCommand(p(), tools);
  EXPECT_FALSE(w().menuChecked[55]);
  EXPECT_TRUE(w().menuEnabled[80]);
  EXPECT_EQ(p().view.cursorState, 0);

  CorrectXCommand(p(), tools);
  EXPECT_EQ(tools.correctXMode, 1);
  EXPECT_TRUE(w().menuChecked[80]);
  EXPECT_FALSE(w().menuEnabled[55]);
  EXPECT_EQ(w().cursor, Cursor::Cut);
  EXPECT_EQ(p().view.cursorState, 3);
  ProbeCursorCommand(p(), tools);
  SubstituteLineCommand(p(), tools);
  EXPECT_EQ(p().view.probeMode, 0);
  EXPECT_EQ(tools.substituteStep, 0);
  CorrectXCommand(p(), tools);
  EXPECT_EQ(tools.correctXMode, 0);
  EXPECT_FALSE(w().menuChecked[80]);
  EXPECT_EQ(w().cursor, Cursor::Arrow);

  SubstituteLineCommand(p(), tools);
  EXPECT_EQ(tools.substituteStep, 1);
  EXPECT_EQ(w().cursor, Cursor::Probe) << "rows are picked with the crosshair";
  EXPECT_EQ(p().view.cursorState, 2);
  CorrectXCommand(p(), tools);
  EXPECT_EQ(tools.correctXMode, 0);
  SubstituteLineCommand(p(), tools);
  EXPECT_EQ(tools.substituteStep, 0);
  EXPECT_FALSE(w().menuChecked[81]);
  EXPECT_TRUE(w().menuEnabled[55]);
}

TEST_F(MouseToolsTest, WithoutAPictureNothingArms) {
  CorrectXCommand(p(), tools);
  SubstituteLineCommand(p(), tools);
  ProbeCursorCommand(p(), tools);
  EXPECT_EQ(tools.correctXMode, 0);
  EXPECT_EQ(tools.substituteStep, 0);
  EXPECT_EQ(p().view.probeMode, 0);
}

struct ProbeCase {
  int bits;
  int pixelX, pixelRow;  // set to white, everything else black
  int clickX, clickY;
  const char* text;
  int textX, textY;
};

TEST_F(MouseToolsTest, ProbeShowsPixelAndBrightness) {
  // 600 x 400 at zoom 1: screen y 20 shows row 379.
  const ProbeCase cases[] = {
      {8, 10, 379, 10, 20, "x  10 y 379 w1.000", 10, 20},
      {8, 10, 379, 11, 20, "x  11 y 379 w0.000", 11, 20},
      {4, 11, 379, 11, 20, "x  11 y 379 w1.000", 11, 20},
      {4, 11, 379, 10, 20, "x  10 y 379 w0.000", 10, 20},
      {1, 13, 379, 13, 20, "x  13 y 379 w1.000", 13, 20},
      {1, 13, 379, 14, 20, "x  14 y 379 w0.000", 14, 20},
      // Near the right and bottom edges the text moves inside the window.
      {8, 599, 0, 990, 690, "x 599 y   0 w1.000", 850, 675},
      // The grey area right of the picture probes the row's last column.
      {8, 599, 299, 800, 100, "x 599 y 299 w1.000", 800, 100},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.text);
    Load(600, 400, c.bits);
    std::fill(s().bits.begin(), s().bits.end(), 0);
    const int white = (1 << c.bits) - 1;
    uint8_t* row = Row(c.pixelRow);
    const int bit = c.pixelX * c.bits;
    row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | white << (8 - c.bits - bit % 8));
    p().view.probeMode = 1;
    Click(c.clickX, c.clickY);
    EXPECT_EQ(LastText().text, c.text);
    EXPECT_EQ(LastText().x, c.textX);
    EXPECT_EQ(LastText().y, c.textY);
  }
}

TEST_F(MouseToolsTest, BrightnessWeighsRedGreenAndBlue) {
  Load(600, 400, 8);
  std::fill(s().bits.begin(), s().bits.end(), 0);
  Row(399)[0] = 1;
  Row(399)[1] = 2;
  Row(399)[2] = 3;
  s().colourTable[1] = picture::RgbQuad{0, 0, 255, 0};  // red
  s().colourTable[2] = picture::RgbQuad{0, 255, 0, 0};  // green
  s().colourTable[3] = picture::RgbQuad{255, 0, 0, 0};  // blue
  p().view.probeMode = 1;
  const char* expected[] = {"x   0 y 399 w0.300", "x   1 y 399 w0.590", "x   2 y 399 w0.110"};
  for (int x = 0; x < 3; ++x) {
    Click(x, 0);
    EXPECT_EQ(LastText().text, expected[x]);
  }
}

TEST_F(MouseToolsTest, ClicksDuringARunAreIgnored) {
  Load(64, 8, 8);
  p().view.probeMode = 1;
  p().run.status.runMode = engine::RunFile;
  Click(5, 5);
  EXPECT_TRUE(w().canvas.texts().empty());
}

struct CorrectXCase {
  int bits;
  int height;
  int clickX;  // column clicked (zoom 1); beyond the picture means its last column
};

// Correct x against the rule written out: new row y is row y + 1 from `cut` to
// the end, then row y up to cut - 1; the top row is dropped.
TEST_F(MouseToolsTest, CorrectXShiftsLineStarts) {
  constexpr int kWidth = 13;  // no depth fills its last byte or stride exactly
  const CorrectXCase cases[] = {
      {8, 5, 0}, {8, 5, 12}, {8, 5, 6}, {8, 1, 3},   {4, 5, 0}, {4, 5, 12},
      {4, 5, 7}, {4, 1, 3},  {1, 5, 0}, {1, 5, 500}, {1, 5, 9}, {1, 1, 3},
  };
  for (const CorrectXCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.bits << " bits, " << c.height << " rows, x " << c.clickX);
    Load(kWidth, c.height, c.bits);
    p().view.bottomAlignLines = static_cast<int16_t>(c.height);
    const std::vector<uint8_t> before = Bytes();
    const int32_t stride = s().rowStride;
    const int cut = std::min(c.clickX, kWidth - 1) + 1;

    CorrectXCommand(p(), tools);
    Click(c.clickX, 0);

    EXPECT_EQ(s().linesInPicture, c.height - 1);
    EXPECT_EQ(s().header.biHeight, c.height - 1);
    EXPECT_EQ(s().header.biSizeImage, static_cast<uint32_t>((c.height - 1) * stride));
    EXPECT_EQ(s().lastRow, c.height - 2);
    EXPECT_EQ(p().view.bottomAlignLines, c.height - 1);
    for (int y = 0; y + 1 < c.height; ++y) {
      const uint8_t* old = before.data() + y * stride;
      for (int x = 0; x < kWidth; ++x) {
        const int want = x < kWidth - cut ? PixelOf(old + stride, cut + x, c.bits)
                                          : PixelOf(old, x - (kWidth - cut), c.bits);
        ASSERT_EQ(PixelOf(Row(y), x, c.bits), want) << "row " << y << " column " << x;
      }
      if (c.bits == 8) {
        for (int i = kWidth; i < stride; ++i) EXPECT_EQ(Row(y)[i], kPadding);
      }
    }
    EXPECT_EQ(tools.correctXMode, 0);
    EXPECT_FALSE(w().menuChecked[80]);
    EXPECT_TRUE(w().menuEnabled[55]);
    EXPECT_TRUE(w().menuEnabled[81]);
    EXPECT_EQ(w().cursor, Cursor::Arrow);
    EXPECT_EQ(p().view.cursorState, 0);
  }
}

TEST_F(MouseToolsTest, SubstituteLineCopiesOneRowOverAnother) {
  Load(600, 400, 8);
  std::vector<uint8_t> want = Bytes();
  std::copy_n(want.begin() + 250 * s().rowStride, s().rowStride,
              want.begin() + 100 * s().rowStride);
  SubstituteLineCommand(p(), tools);
  Click(30, ScreenY(100));
  EXPECT_EQ(tools.substituteStep, 2);
  Click(500, ScreenY(250));
  EXPECT_EQ(Bytes(), want);
  EXPECT_EQ(tools.substituteStep, 0);
  EXPECT_FALSE(w().menuChecked[81]);
  EXPECT_TRUE(w().menuEnabled[80]);
  EXPECT_EQ(w().cursor, Cursor::Arrow);
}

TEST_F(MouseToolsTest, SubstituteLineWithTheSameRowChangesNothing) {
  Load(600, 400, 8);
  const std::vector<uint8_t> before = Bytes();
  SubstituteLineCommand(p(), tools);
  Click(30, ScreenY(100));
  Click(31, ScreenY(100));
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(tools.substituteStep, 0);
  EXPECT_FALSE(w().menuChecked[81]);
}

// The repainted band is the screen rows that show the substituted row, for any
// row clicked.
TEST_F(MouseToolsTest, SubstituteLineRepaintsTheBandOfItsRow) {
  const std::pair<float, int> zooms[] = {{1.0f, 1}, {2.0f, 2}, {4.0f, 4}, {0.5f, 1}};
  for (const auto& [zoom, height] : zooms) {
    for (const int y : {0, 301, 699}) {
      SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", y " << y);
      Load(600, 1600, 8);
      p().view.zoomX = p().view.zoomY = zoom;
      p().view.centreY = 800;
      picture::UpdateView(p().view, s(), p().settings.zoomMode);
      SubstituteLineCommand(p(), tools);
      Click(30, y);
      Click(30, y);
      const Rect& band = p().view.updateRect;
      EXPECT_EQ(band.bottom - band.top, height);
      EXPECT_LE(band.top, y);
      EXPECT_GT(band.bottom, y);
      EXPECT_EQ(band.left, 0);
      EXPECT_EQ(band.right, p().view.clientWidth);
    }
  }
}

}  // namespace
}  // namespace tolma::ui
