// UpdateView: the picture rectangle and source corner for the cases the
// decoder and the loader rely on.
#include <gtest/gtest.h>

#include "picture/view.h"

namespace tolma::picture {
namespace {

struct Picture {
  // Rows are inclusive: 0 to 699 is 700 rows. A lastRow one below firstRow, as in 1 and 0 or 1048
  // and 1047, means an empty picture, for which the height comes out 0.
  int16_t width, maxLines, firstRow, lastRow;
};

struct View {
  int16_t clientWidth, clientHeight;
  float zoomX, zoomY;
  // With bottomAlignLines 300 in a client 600 high, a 300-row picture starts at destTop 300.
  int16_t centreX, centreY, bottomAlignLines;
};

struct Expected {
  // In these cases the source corner is the centre less half the visible extent. At zoom 2 a
  // client 800 wide shows 400 columns, so centre 600 gives srcX 600 - 200 = 400.
  int16_t destWidth, destHeight, destTop, srcX, srcY, centreX, centreY;
};

TEST(UpdateView, Cases) {
  struct Case {
    const char* what;
    Picture pic;
    View view;
    int16_t zoomMode;
    Expected out;
  };
  // The drag cases pin the limits of the centre. Columns stop at width less half the view, 1000 -
  // 400 = 600, but rows count from lastRow, 699 - 300 = 399, which leaves srcY at 99 and not 100.
  const Case cases[] = {
      {"no data yet",
       {1024, 1024, 1, 0},
       {1000, 700, 1, 1, 500, 350, 0},
       1,
       {1000, 0, 0, 0, 1, 500, 1}},
      {"N-S run before its first row",
       {1000, 1048, 1048, 1047},
       {1000, 700, 1, 1, 500, 350, 0},
       1,
       {1000, 0, 0, 0, 1048, 500, 1048}},
      {"S-N picture of 300 rows, bottom aligned",
       {1000, 1048, 0, 299},
       {1000, 600, 1, 1, 500, 1048, 300},
       1,
       {1000, 300, 300, 0, 0, 500, 150}},
      {"1000 x 700 in 800 x 600",
       {1000, 1048, 0, 699},
       {800, 600, 1, 1, 400, 300, 0},
       1,
       {800, 600, 0, 0, 0, 400, 300}},
      {"zoom 2 around (600, 300)",
       {1000, 1048, 0, 699},
       {800, 600, 2, 2, 600, 300, 0},
       1,
       {800, 600, 0, 400, 150, 600, 300}},
      {"dragged far up and right",
       {1000, 1048, 0, 699},
       {800, 600, 1, 1, 30000, 30000, 0},
       1,
       {800, 600, 0, 200, 99, 600, 399}},
      {"dragged far down and left",
       {1000, 1048, 0, 699},
       {800, 600, 1, 1, -30000, -30000, 0},
       1,
       {800, 600, 0, 0, 0, 400, 300}},
      {"narrower than the client",
       {500, 1048, 0, 699},
       {800, 600, 1, 1, 400, 300, 0},
       1,
       {500, 600, 0, 0, 0, 250, 300}},
      {"reduced, placed at the bottom",
       {1000, 1048, 0, 299},
       {800, 600, 0.5f, 0.5f, 900, 100, 0},
       2,
       {500, 150, 450, 0, 0, 500, 150}},
      {"reduced, zoomMode 1 keeps the top",
       {1000, 1048, 0, 299},
       {800, 600, 0.5f, 0.5f, 900, 100, 0},
       1,
       {500, 150, 0, 0, 0, 500, 150}},
      {"reduced, zoomMode 0 keeps the column",
       {2000, 1048, 0, 299},
       {800, 600, 0.5f, 0.5f, 1000, 100, 0},
       0,
       {800, 150, 0, 200, 0, 1000, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store and view for each case keep a corrected centre from leaking into the next one.
    PictureStore p;
    p.pictureWidth = c.pic.width;
    p.maxLines = c.pic.maxLines;
    p.firstRow = c.pic.firstRow;
    p.lastRow = c.pic.lastRow;
    ViewState v;
    v.clientWidth = c.view.clientWidth;
    v.clientHeight = c.view.clientHeight;
    v.zoomX = c.view.zoomX;
    v.zoomY = c.view.zoomY;
    v.centreX = c.view.centreX;
    v.centreY = c.view.centreY;
    v.bottomAlignLines = c.view.bottomAlignLines;
    // The centre is both input and output: 30000 goes in and 600 comes back, so the view must be
    // filled before this call.
    UpdateView(v, p, c.zoomMode);
    EXPECT_EQ(v.destWidth, c.out.destWidth);
    EXPECT_EQ(v.destHeight, c.out.destHeight);
    EXPECT_EQ(v.destTop, c.out.destTop);
    EXPECT_EQ(v.srcX, c.out.srcX);
    EXPECT_EQ(v.srcY, c.out.srcY);
    EXPECT_EQ(v.centreX, c.out.centreX);
    EXPECT_EQ(v.centreY, c.out.centreY);
  }
}

}  // namespace
}  // namespace tolma::picture
