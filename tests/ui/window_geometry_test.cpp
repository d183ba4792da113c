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

}  // namespace
}  // namespace tolma::ui
