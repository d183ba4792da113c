#pragma once

#include <functional>

#include <QCloseEvent>
#include <QMainWindow>

namespace tolma::platform::qt {

// The top-level window; whether a close request is granted is asked of onClose.
class MainFrame : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;

  std::function<bool()> onClose;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (onClose && !onClose()) {
      event->ignore();
      return;
    }
    event->accept();
  }
};

}  // namespace tolma::platform::qt
