/*
 * Keeps the window's picture in an image and copies it to the screen when Qt asks for a repaint.
 * MarkStale collects areas in stale_ and schedules an update; paintEvent then lets the handler
 * redraw the part of stale_ that is due before the copy. DrawNow bypasses the handler and takes
 * its area out of stale_. While a draw runs, painter_ is set, which routes nested draws to the
 * same painter and holds back the handler's paint.
 */
#include "platform/qt/client_area.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/qt/qt_canvas.h"

namespace tolma::platform::qt {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent), backing_(1, 1, QImage::Format_RGB32) {
  backing_.fill(Qt::white);
  // Painting covers every pixel, so there is no background to erase.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void ClientArea::MarkStale(const QRect& area) {
  const QRect visible = area & rect();
  if (visible.isEmpty()) return;
  stale_ += visible;
  update(visible);
}

void ClientArea::DrawNow(const QRect& area, const std::function<void(Canvas&)>& draw) {
  const QRect visible = area & rect();
  if (visible.isEmpty()) return;
  DrawInto(visible, draw);
  // With the area no longer stale, the coming repaint copies what was drawn instead of running
  // OnPaint over it.
  stale_ -= visible;
  update(visible);
}

void ClientArea::DrawInto(const QRegion& area, const std::function<void(Canvas&)>& draw) {
  if (painter_ != nullptr) {
    painter_->save();
    // A nested draw cannot widen the clip: inside an outer clip of x 30 to 80, an area of 0 to 50
    // is painted from 30 to 50. The restore below gives the outer draw its clip and pen back.
    painter_->setClipRegion(area, Qt::IntersectClip);
    QtCanvas canvas(*painter_, backing_);
    draw(canvas);
    painter_->restore();
    return;
  }
  QPainter painter(&backing_);
  painter.setFont(font());
  painter.setClipRegion(area);
  painter_ = &painter;
  QtCanvas canvas(painter, backing_);
  draw(canvas);
  painter_ = nullptr;
}

void ClientArea::paintEvent(QPaintEvent* event) {
  // A repaint asked for while the handler is still painting waits its turn.
  if (painter_ == nullptr && handler_ != nullptr) {
    const QRegion due = stale_ & event->region();
    if (!due.isEmpty()) {
      // Taken out before OnPaint runs, so an area the handler marks stale while painting stays in
      // stale_ for a later pass.
      stale_ -= due;
      DrawInto(due, [this](Canvas& canvas) { handler_->OnPaint(canvas); });
    }
  }
  QPainter screen(this);
  for (const QRect& part : event->region()) screen.drawImage(part, backing_, part);
  if (painter_ == nullptr && !stale_.isEmpty()) update(stale_.boundingRect());
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  // At least 1 x 1, since a painter cannot start on an empty image: 0 x 40 becomes 1 x 40.
  QImage resized(event->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  resized.fill(Qt::white);
  {
    QPainter copy(&resized);
    copy.drawImage(0, 0, backing_);
  }
  backing_ = resized;
  stale_ = QRegion(rect());
  if (handler_ != nullptr) handler_->OnSize(width(), height());
}

void ClientArea::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Focus coming back from a closed menu was never lost as far as the window knows.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason) return;
  if (handler_ != nullptr) handler_->OnSetFocus();
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (handler_ != nullptr) {
    handler_->OnMouseMove(p.x(), p.y(), (event->buttons() & Qt::RightButton) != 0);
  }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (handler_ != nullptr && event->button() == Qt::LeftButton) {
    handler_->OnLeftButtonUp(p.x(), p.y());
  }
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (handler_ == nullptr) return;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const MouseButton button =
      event->button() == Qt::LeftButton ? MouseButton::Left : MouseButton::Right;
  const KeyModifiers keys{(event->modifiers() & Qt::ControlModifier) != 0,
                          (event->modifiers() & Qt::ShiftModifier) != 0};
  handler_->OnDoubleClick(button, p.x(), p.y(), keys);
}

}  // namespace tolma::platform::qt
