#include "platform/qt/desktop_program.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "platform/qt/qt_window.h"
#include "platform/qt/satellite_icon.h"

namespace tolma::platform::qt {
namespace {

constexpr int kCreationFailed = 255;

QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The frame's size is known only once the window system has framed the
// window, so an outer rectangle is corrected right after showing.
void Place(MainFrame& frame, const WindowPlacement& placement) {
  const QRect wanted = ToQRect(placement.rect);
  if (placement.isClientRect) {
    const int menuHeight = frame.menuBar()->sizeHint().height();
    frame.setGeometry(wanted.adjusted(0, -menuHeight, 0, 0));
    return;
  }
  frame.move(wanted.topLeft());
  frame.resize(wanted.size());
  QTimer::singleShot(0, &frame, [&frame, wanted] {
    const QSize border = frame.frameGeometry().size() - frame.geometry().size();
    if (border.width() > 0 || border.height() > 0) frame.resize(wanted.size() - border);
  });
}

}  // namespace

int RunDesktopProgram(int argc, char** argv, const HandlerFactory& makeHandler,
                      const PlacementRule& place) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(SatelliteIcon());
  QtWindow window;
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const WindowPlacement placement = place(screen.width(), screen.height());
  std::unique_ptr<WindowEvents> handler = makeHandler(window);
  window.Attach(*handler);
  if (!handler->OnCreate()) {
    window.Destroy();
    return kCreationFailed;
  }
  // The handler may have closed the window while creating its state.
  if (window.destroyed()) return 0;
  Place(window.frame(), placement);
  window.frame().show();
  const int code = QApplication::exec();
  window.Destroy();
  return code;
}

}  // namespace tolma::platform::qt
