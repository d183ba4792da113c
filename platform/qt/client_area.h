#pragma once

#include <functional>

#include <QImage>
#include <QRegion>
#include <QWidget>

#include "platform/canvas.h"
#include "platform/events.h"

namespace tolma::platform::qt {

// The main window's client area. Everything is drawn into a backing image:
// a repaint runs the handler's paint only over the areas marked stale, and
// drawing at once goes straight into the image, where it stays until the
// next repaint of that area.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent = nullptr);

  // Until a handler is attached, and after it is detached, events go nowhere.
  void SetHandler(WindowEvents* handler) { handler_ = handler; }
  void MarkStale(const QRect& area);
  void DrawNow(const QRect& area, const std::function<void(Canvas&)>& draw);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Runs draw on the backing image clipped to area; a draw that starts while
  // another is under way shares its painter.
  void DrawInto(const QRegion& area, const std::function<void(Canvas&)>& draw);

  WindowEvents* handler_ = nullptr;
  QImage backing_;
  QRegion stale_;
  QPainter* painter_ = nullptr;
  int wheelEighths_ = 0;
};

}  // namespace tolma::platform::qt
