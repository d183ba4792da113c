// The picture view: geometry of UpdateView, zoom by double-clicks, dragging,
// and what painting puts on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/rgb_canvas.h"
#include "support/decode_harness.h"
#include "ui/picture_view.h"

namespace tolma::ui {
namespace {

using platform::MouseButton;

// A picture as a load leaves it: width x height, 8 bits, grey colour table,
// pixel value (x + 3 y) mod 256.
void LoadPicture(acquisition::Program& p, int width, int height) {
  // The view's client size must already be set, so tests call OnSize first: the shown rectangle
  // below is cut to it.
  picture::PictureStore& s = p.picture;
  s.pictureWidth = static_cast<int16_t>(width);
  s.bitsPerPixel = 8;
  // Rows are padded to a multiple of 4 bytes: a width of 1000 stays 1000, 1001 would take 1004.
  s.rowStride = (width + 3) & ~3;
  s.header.biWidth = width;
  s.header.biHeight = height;
  s.header.biBitCount = 8;
  s.linesInPicture = static_cast<int16_t>(height);
  s.maxLines = picture::RowCapacity(static_cast<int64_t>(s.bits.size()), s.rowStride);
  s.firstRow = 0;
  s.lastRow = static_cast<int16_t>(height - 1);
  s.bitsOffset = 0;
  for (int i = 0; i < 256; ++i) {
    const auto g = static_cast<uint8_t>(i);
    s.colourTable[static_cast<size_t>(i)] = picture::RgbQuad{g, g, g, 0};
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      s.bits[static_cast<size_t>(y) * s.rowStride + x] = static_cast<uint8_t>((x + 3 * y) % 256);
    }
  }
  s.pictureValid = 1;
  picture::ViewState& v = p.view;
  // With 1000 x 700 in an 800 x 600 client area this gives 800 x 600 centred on (400, 300), so the
  // view starts at column 0 and row 0.
  v.destWidth = std::min<int16_t>(v.clientWidth, s.pictureWidth);
  v.destHeight = std::min<int16_t>(v.clientHeight, s.linesInPicture);
  v.centreX = static_cast<int16_t>(v.destWidth / 2);
  v.centreY = static_cast<int16_t>(v.destHeight / 2);
  v.bottomAlignLines = 0;
  v.zoomX = v.zoomY = 1.0f;
  // Comes last because the source rectangle follows from the sizes, centre and zoom set above.
  picture::UpdateView(v, s, p.settings.zoomMode);
}

// The harness is declared before the view because members are built in that order and the view's
// constructor takes the harness's program.
class PictureViewTest : public ::testing::Test {
 protected:
  PictureViewTest() : view(*h.program) {}
  acquisition::Program& p() { return *h.program; }
  test::Harness h;
  PictureView view;
};

TEST_F(PictureViewTest, WithoutAPictureEverythingIsGrey) {
  view.OnSize(1000, 700);
  EXPECT_EQ(p().view.destHeight, 0);
  platform::headless::RgbCanvas canvas(1000, 700);
  view.Paint(canvas);
  for (auto [x, y] : {std::pair{0, 0}, {500, 350}, {999, 699}}) {
    // The parentheses keep the commas of the braced colour from splitting the macro's arguments.
    EXPECT_EQ(canvas.At(x, y), (platform::Rgb{128, 128, 128}));
  }
}

TEST_F(PictureViewTest, ClientSizeIsKeptInMultiplesOfFour) {
  view.OnSize(1001, 1000);
  EXPECT_EQ(p().view.clientWidth, 1004);
  EXPECT_EQ(p().view.clientHeight, 1000);
  EXPECT_EQ(p().view.updateRect.right, 1004);
}

TEST_F(PictureViewTest, CtrlDoubleClickZoomsInAroundTheClickedPoint) {
  view.OnSize(800, 600);
  LoadPicture(p(), 1000, 700);
  const picture::ViewState& v = p().view;
  EXPECT_EQ(v.srcX, 0);
  EXPECT_EQ(v.srcY, 0);
  EXPECT_EQ(v.destWidth, 800);
  EXPECT_EQ(v.destHeight, 600);

  // At zoom 2 the client area holds 400 x 300 picture pixels, so the source starts half of that
  // before the centre: 600 - 200 = 400 and 300 - 150 = 150.
  view.OnDoubleClick(MouseButton::Left, 600, 300, {true, false});
  EXPECT_EQ(v.zoomX, 2.0f);
  EXPECT_EQ(v.centreX, 600);
  EXPECT_EQ(v.centreY, 300);
  EXPECT_EQ(v.srcX, 400);  // columns 400..799
  EXPECT_EQ(v.srcY, 150);  // rows 150..449
}

TEST_F(PictureViewTest, RightDoubleClickSetsHalfZoomRatherThanHalvingAgain) {
  view.OnSize(800, 600);
  LoadPicture(p(), 1000, 700);
  view.OnDoubleClick(MouseButton::Right, 400, 300, {});
  EXPECT_EQ(p().view.zoomX, 0.5f);
  EXPECT_EQ(p().view.zoomY, 0.5f);
  view.OnDoubleClick(MouseButton::Right, 400, 300, {});
  // A second halving would give 0.25 here.
  EXPECT_EQ(p().view.zoomX, 0.5f);
}

TEST_F(PictureViewTest, DraggingBeyondTheEdgeStopsAtTheEdge) {
  view.OnSize(800, 600);
  LoadPicture(p(), 1000, 700);
  view.OnMouseMove(400, 300, false);  // the anchor
  // The drag is 5400 pixels left and 8700 down from the anchor, far more than the 200 columns and
  // 100 rows out of view.
  view.OnMouseMove(-5000, 9000, true);
  const picture::ViewState& v = p().view;
  EXPECT_EQ(v.srcX, 200);  // the right edge: 1000 - 800
  // The top edge is limited by lastRow - 600 = 99, so the top row shown is 698.
  EXPECT_EQ(v.srcY, 99);
  // The centre is held back together with the source: 200 + 800 / 2 and 99 + 600 / 2.
  EXPECT_EQ(v.centreX, 600);
  EXPECT_EQ(v.centreY, 399);
}

TEST_F(PictureViewTest, ZoomOneCopiesThePixelsExactly) {
  view.OnSize(800, 600);
  LoadPicture(p(), 1000, 700);
  platform::headless::RgbCanvas canvas(800, 600);
  view.Paint(canvas);
  // Screen row 0 shows the top row of the rectangle: DIB row 599.
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {123, 456}, {799, 599}}) {
    // DIB rows count from the bottom: y 456 is row 143, and at x 123 the grey is (123 + 429) mod
    // 256 = 40.
    const int row = 599 - y;
    const auto g = static_cast<uint8_t>((x + 3 * row) % 256);
    EXPECT_EQ(canvas.At(x, y), (platform::Rgb{g, g, g})) << x << "," << y;
  }
}

TEST_F(PictureViewTest, SouthToNorthPictureSitsAtTheBottom) {
  view.OnSize(1000, 600);
  p().parameters.northToSouth = 0;
  p().parameters.pixelsPerLine = 800;
  p().decoder.SetUp(p().run.status);
  // No samples are decoded; the line count is set by hand so that FinishPicture has 300 rows to
  // show.
  p().decoder.progress().pictureLineCount = 300;
  p().decoder.FinishPicture();
  // The 300 rows fill the lower half of the 600 high client area.
  EXPECT_EQ(p().view.destTop, 300);
  EXPECT_EQ(p().view.destHeight, 300);
  platform::headless::RgbCanvas canvas(1000, 600);
  view.Paint(canvas);
  // This point lies above the picture, the next one to the right of its 800 columns.
  EXPECT_EQ(canvas.At(10, 100), (platform::Rgb{128, 128, 128}));
  EXPECT_EQ(canvas.At(900, 500), (platform::Rgb{128, 128, 128}));
}

}  // namespace
}  // namespace tolma::ui
