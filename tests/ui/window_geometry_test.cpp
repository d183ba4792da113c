#include <gtest/gtest.h>

#include "ui/window_geometry.h"

namespace tolma::ui {
namespace {

struct GeometryCase {
  int cx, cy;
  Rect rect;
  bool isClient;
};

TEST(InitialWindowRect, FollowsTheScreenSize) {
  const GeometryCase cases[] = {
      {1024, 768, {8, 3, 1016, 764}, false},  {800, 600, {8, 3, 792, 596}, false},
      {640, 480, {8, 3, 632, 476}, false},    {1280, 1024, {12, 60, 1012, 1060}, true},
      {1152, 864, {12, 60, 1012, 856}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
    const InitialWindowRect w = InitialWindowRectFor(c.cx, c.cy);
    EXPECT_EQ(w.isClientRect, c.isClient);
    EXPECT_EQ(w.rect.left, c.rect.left);
    EXPECT_EQ(w.rect.top, c.rect.top);
    EXPECT_EQ(w.rect.right, c.rect.right);
    EXPECT_EQ(w.rect.bottom, c.rect.bottom);
  }
  // The client area of the large screens: 1000 x 1000 and 1000 x 796.
  EXPECT_EQ(InitialWindowRectFor(1280, 1024).rect.bottom - 60, 1000);
  EXPECT_EQ(InitialWindowRectFor(1152, 864).rect.bottom - 60, 796);
}

// The placement above is kept where it fits the screen's free area; a window
// that would reach beyond it moves in and then shrinks, so its bottom (the
// histogram's labels) stays on the screen.
TEST(InitialWindowRect, FitsTheAvailableArea) {
  struct FitCase {
    const char* name;
    int cx, cy;
    Margins frame;
    Rect available;
    Rect outer;
  };
  const Margins decorated{4, 24 + 20, 4, 4};  // title bar and menu bar above
  const FitCase cases[] = {
      {"1024x768, whole screen free", 1024, 768, decorated, {0, 0, 1024, 768}, {8, 3, 1016, 764}},
      {"1024x768, top panel", 1024, 768, decorated, {0, 32, 1024, 768}, {8, 32, 1016, 768}},
      {"1024x768, bottom panel", 1024, 768, decorated, {0, 0, 1024, 740}, {8, 0, 1016, 740}},
      {"1280x1024, undecorated",
       1280,
       1024,
       {0, 20, 0, 0},
       {0, 0, 1280, 1024},
       {12, 4, 1012, 1024}},
      {"1280x1024, decorated", 1280, 1024, decorated, {0, 0, 1280, 1024}, {8, 0, 1016, 1024}},
      {"1280x1024, left dock", 1280, 1024, decorated, {64, 0, 1280, 1024}, {64, 0, 1072, 1024}},
      {"1152x864, fits as placed", 1152, 864, decorated, {0, 0, 1152, 864}, {8, 16, 1016, 860}},
      {"1920x1080, panel", 1920, 1080, decorated, {0, 0, 1920, 1040}, {8, 0, 1016, 1040}},
      {"1920x1200, fits as placed", 1920, 1200, decorated, {0, 0, 1920, 1160}, {8, 16, 1016, 1064}},
      {"800x600 area on 1280x1024", 1280, 1024, decorated, {0, 0, 800, 600}, {0, 0, 800, 600}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect r = FittedOuterRect(InitialWindowRectFor(c.cx, c.cy), c.frame, c.available);
    EXPECT_EQ(r.left, c.outer.left);
    EXPECT_EQ(r.top, c.outer.top);
    EXPECT_EQ(r.right, c.outer.right);
    EXPECT_EQ(r.bottom, c.outer.bottom);
  }
}

}  // namespace
}  // namespace tolma::ui
