#include "platform/qt/desktop_program.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/qt/qt_window.h"
#include "platform/qt/satellite_icon.h"

namespace tolma::platform::qt {
namespace {

constexpr int kCreationFailed = 255;
constexpr int kClosedWhileCreating = 1;
constexpr int kNoDisplay = 1;
// How long the window may take to appear before it is placed without its frame.
constexpr int kExposePollMs = 10;
constexpr int kExposeTries = 200;

// The window manager's frame; nothing before the window is framed.
Margins ManagerFrame(const MainFrame& frame) {
  const QRect inner = frame.geometry();
  const QRect outer = frame.frameGeometry();
  return Margins{inner.left() - outer.left(), inner.top() - outer.top(),
                 outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

ScreenAreas Screen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect a = screen->availableGeometry();
  const auto at = [](int v) { return static_cast<int16_t>(v); };
  return ScreenAreas{
      screen->size().width(), screen->size().height(),
      Rect{at(a.left()), at(a.top()), at(a.left() + a.width()), at(a.top() + a.height())}};
}

// The frame's size is known only once the window system has framed the
// window, so the placement is made again right after showing.
void Place(QtWindow& window, const PlacementRule& place) {
  MainFrame& frame = window.frame();
  const Margins manager = ManagerFrame(frame);
  const Margins parts = window.ClientMargins();
  Margins around = manager;
  around.left += parts.left;
  around.top += parts.top;
  around.right += parts.right;
  around.bottom += parts.bottom;
  const Rect outer = place(Screen(), around);
  frame.setGeometry(outer.left + manager.left, outer.top + manager.top,
                    outer.right - outer.left - manager.left - manager.right,
                    outer.bottom - outer.top - manager.top - manager.bottom);
}

// A window manager frames the window only after it is mapped; its frame is
// known once the window is exposed on the screen.
void WhenExposed(MainFrame& frame, std::function<void()> then) {
  auto* poll = new QTimer(&frame);
  QObject::connect(poll, &QTimer::timeout, poll,
                   [poll, &frame, then = std::move(then), tries = 0]() mutable {
                     const QWindow* w = frame.windowHandle();
                     if ((w == nullptr || !w->isExposed()) && ++tries < kExposeTries) return;
                     poll->stop();
                     poll->deleteLater();
                     then();
                   });
  poll->start(kExposePollMs);
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Qt aborts the process, core dump and all, when its platform finds no
// display; a start over ssh without X should hear why instead. Platforms
// other than X11 and Wayland (offscreen, vnc, eglfs) need no display.
bool HaveDisplay() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  std::string_view platforms = chosen != nullptr ? chosen : "";
  while (!platforms.empty()) {
    const size_t end = platforms.find(';');
    const std::string_view entry = platforms.substr(0, end);
    const std::string_view name = entry.substr(0, entry.find(':'));  // options follow ':'
    if (!name.empty() && name != "xcb" && !name.starts_with("wayland")) return true;
    platforms = end == std::string_view::npos ? "" : platforms.substr(end + 1);
  }
  return false;
}

// The X server that DISPLAY names when Qt will go to one: Qt aborts, core
// dump and all, when it cannot connect, so a DISPLAY with no server behind
// it (or one that refuses this user) is tried here first.
bool DisplayRefuses() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  const std::string_view platform = chosen != nullptr ? chosen : "";
  const bool x11 = platform.empty() ? !Set("WAYLAND_DISPLAY") : platform.starts_with("xcb");
  if (!x11 || !Set("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool refused = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  return refused;
}

}  // namespace

int RunDesktopProgram(int argc, char** argv, const HandlerFactory& makeHandler,
                      const PlacementRule& place) {
  if (!HaveDisplay()) {
    std::fputs(
        "tolma: no display to open the window on (DISPLAY is not set); "
        "tolma-cli decodes without one\n",
        stderr);
    return kNoDisplay;
  }
  if (DisplayRefuses()) {
    std::fprintf(stderr,
                 "tolma: cannot open the display %s (no X server there, or it refuses this "
                 "user); tolma-cli decodes without one\n",
                 std::getenv("DISPLAY"));
    return kNoDisplay;
  }
  QApplication app(argc, argv);
  QApplication::setWindowIcon(SatelliteIcon());
  QtWindow window;
  std::unique_ptr<WindowEvents> handler = makeHandler(window);
  window.Attach(*handler);
  if (!handler->OnCreate()) {
    window.Destroy();
    return kCreationFailed;
  }
  // The handler may have closed the window while creating its state: the
  // program could not start.
  if (window.destroyed()) return kClosedWhileCreating;
  Place(window, place);
  window.frame().show();
  WhenExposed(window.frame(), [&window, &place, &handler] {
    if (window.destroyed()) return;
    Place(window, place);
    handler->OnShown();
  });
  const int code = QApplication::exec();
  window.Destroy();
  return code;
}

}  // namespace tolma::platform::qt
