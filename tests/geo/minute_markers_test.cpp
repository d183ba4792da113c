/*
 * Checks how minute markers are found in a picture's space views and how they correct its start
 * time. The tests paint synthetic pictures with chosen lines turned over and expect the first line
 * of each whole marker, in both orientations. The time arithmetic is tested apart from the pixels,
 * on marker lists filled in by hand, so a failure there cannot come from detection.
 */
#include "geo/minute_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolma::geo {
namespace {

// A full-line picture (2080 columns) of rows lines, the space views at their
// usual levels (black beside A, white beside B) but for the listed lines,
// which turn over in the channels named.
struct Turn {
  int line;
  // True paints A's strip white on that line, and true in b paints B's strip black, so with both
  // set the two strips swap their usual levels.
  bool a;
  bool b;
};

picture::RgbPicture SpacePicture(int rows, const std::vector<Turn>& turns, bool northToSouth) {
  picture::RgbPicture p{2080, rows,
                        std::vector<uint8_t>(static_cast<size_t>(2080 * rows * 3), 128)};
  for (int line = 0; line < rows; ++line) {
    bool a = false, b = false;
    for (const Turn& t : turns) {
      if (t.line == line) {
        a = t.a;
        b = t.b;
      }
    }
    const int y = northToSouth ? line : rows - 1 - line;
    const auto fill = [&](int from, int to, uint8_t level) {
      for (int word = from; word < to; ++word) {
        const int x = northToSouth ? word : 2079 - word;
        for (int c = 0; c < 3; ++c) p.rgb[(static_cast<size_t>(y) * 2080 + x) * 3 + c] = level;
      }
    };
    fill(39, 86, a ? 255 : 0);
    fill(1079, 1126, b ? 0 : 255);
  }
  return p;
}

PictureLayout LayoutOf(int rows, bool northToSouth, double firstLineUnix) {
  PictureLayout l;
  l.width = 2080;
  l.rows = rows;
  l.northToSouth = northToSouth;
  l.firstLineUnix = firstLineUnix;
  return l;
}

TEST(MinuteMarkers, WholeMarkersInBothChannelsAreFoundEitherWayUp) {
  struct Case {
    const char* what;
    std::vector<Turn> turns;
    std::vector<int> found;
  };
  const std::vector<Case> cases = {
      {"two-line markers",
       {{20, true, true}, {21, true, true}, {140, true, true}, {141, true, true}},
       {20, 140}},
      {"black then white lines",
       {{20, false, true}, {21, false, true}, {22, true, false}, {23, true, false}},
       {20}},
      {"a lost line turns one channel only", {{50, false, true}, {90, true, false}}, {}},
      {"cut by the picture's ends", {{0, true, true}, {1, true, true}, {199, true, true}}, {}},
      {"too long for a marker",
       {{60, true, true}, {61, true, true}, {62, true, true}, {63, true, true}, {64, true, true}},
       {}},
  };
  for (bool northToSouth : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (northToSouth ? ", N-S" : ", S-N"));
      // The same line numbers are expected both ways up, because they count from the first line
      // received and not from the top row.
      const MinuteMarkers m = FindMinuteMarkers(SpacePicture(200, c.turns, northToSouth),
                                                LayoutOf(200, northToSouth, 0));
      EXPECT_TRUE(m.spaceShown);
      EXPECT_EQ(m.lines, c.found);
    }
  }
}

TEST(MinuteMarkers, APictureWithoutTheSpaceViewsTellsNothing) {
  PictureLayout l = LayoutOf(200, true, 0);
  l.lineStart = 0.05;  // the exact decoder's image-only cut
  l.lineLength = 0.4;
  const MinuteMarkers m = FindMinuteMarkers(SpacePicture(200, {{20, true, true}}, true), l);
  EXPECT_FALSE(m.spaceShown);
  EXPECT_FALSE(ShiftToMinuteMarkers(m, l).seconds);
}

TEST(MinuteMarkers, TheShiftPutsTheMarkersOnWholeMinutesOrIsRefused) {
  // 2016-11-21 03:50:00 UTC.
  constexpr double kMinute = 1479700200;
  struct Case {
    const char* what;
    std::vector<int> lines;
    double firstLineUnix;
    std::optional<double> seconds;
    bool contradicted;
  };
  const Case cases[] = {
      {"one marker, 7 s late", {20}, kMinute - 10 + 7, -7, false},
      {"two a minute apart, 3 s early", {20, 140}, kMinute - 10 - 3, 3, false},
      {"one minute missed between", {20, 260}, kMinute - 10 + 1, -1, false},
      {"none", {}, kMinute, std::nullopt, false},
      {"not a minute apart", {20, 100}, kMinute - 10, std::nullopt, true},
      {"half a minute off", {20}, kMinute - 10 + 29.8, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureLayout l = LayoutOf(300, true, c.firstLineUnix);
    MinuteMarkers m;
    m.spaceShown = true;
    m.lines = c.lines;
    const MinuteShift s = ShiftToMinuteMarkers(m, l);
    // A mismatch ends the test here, so the shift is not dereferenced below when it is empty.
    ASSERT_EQ(s.seconds.has_value(), c.seconds.has_value()) << s.why;
    if (c.seconds) {
      EXPECT_NEAR(*s.seconds, *c.seconds, 1e-6);
    }
    EXPECT_EQ(s.contradicted, c.contradicted);
  }
}

}  // namespace
}  // namespace tolma::geo
