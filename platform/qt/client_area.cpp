/*
 * Keeps the client area's picture in a backing image, copies it to the screen on paint events and
 * turns Qt's input events into calls on the handler. Areas to redraw gather in stale_; the next
 * paint event takes its share out, lets the handler paint it into the image and then copies the
 * image. Immediate drawing goes through DrawInto as well, where a non-null painter_ tells that a
 * draw is already under way. While handler_ is null nothing is reported.
 */
#include "platform/qt/client_area.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QWheelEvent>

#include "platform/qt/qt_canvas.h"

namespace tolma::platform::qt {
namespace {

KeyModifiers KeysOf(Qt::KeyboardModifiers m) {
  return KeyModifiers{(m & Qt::ControlModifier) != 0, (m & Qt::ShiftModifier) != 0};
}

// The first local file among what is dragged; an empty name for anything else.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

ClientArea::ClientArea(QWidget* parent) : QWidget(parent), backing_(1, 1, QImage::Format_RGB32) {
  backing_.fill(Qt::white);
  // Painting covers every pixel, so there is no background to erase.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
}

void ClientArea::MarkStale(const QRect& area) {
  const QRect visible = area & rect();
  if (visible.isEmpty()) return;
  // update() only asks for a later paint event, so several calls merge into one repaint.
  stale_ += visible;
  update(visible);
}

void ClientArea::DrawNow(const QRect& area, const std::function<void(Canvas&)>& draw) {
  const QRect visible = area & rect();
  if (visible.isEmpty()) return;
  DrawInto(visible, draw);
  // An earlier request for this area is settled; otherwise the next paint event would let OnPaint
  // draw over the new content.
  stale_ -= visible;
  update(visible);
}

void ClientArea::DrawInto(const QRegion& area, const std::function<void(Canvas&)>& draw) {
  if (painter_ != nullptr) {
    // An image takes one active painter at a time, so a nested draw borrows the outer one. Save
    // and restore give it back with its own clip and pen, and the intersection keeps the nested
    // draw inside the outer area.
    painter_->save();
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
      // Taken out before the handler runs, so that whatever it marks stale while painting is kept
      // for the next pass.
      stale_ -= due;
      DrawInto(due, [this](Canvas& canvas) { handler_->OnPaint(canvas); });
    }
  }
  QPainter screen(this);
  for (const QRect& part : event->region()) screen.drawImage(part, backing_, part);
  // What is left lies outside this event's region or was marked during OnPaint.
  if (painter_ == nullptr && !stale_.isEmpty()) update(stale_.boundingRect());
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  // A QImage without width or height is null and cannot be painted on, hence at least 1 x 1.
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
  // Qt sends press, release, double click, release, so for the left button OnLeftButtonUp comes
  // once before this call and once after it.
  handler_->OnDoubleClick(button, p.x(), p.y(), KeysOf(event->modifiers()));
}

// A notch is 120 eighths of a degree; touchpads send parts of one, which
// add up until a whole notch has turned.
void ClientArea::wheelEvent(QWheelEvent* event) {
  wheelEighths_ += event->angleDelta().y();
  const int notches = wheelEighths_ / 120;
  // The remainder keeps its sign: -70 twice makes -140, which is one notch of -1 and leaves -20.
  wheelEighths_ -= notches * 120;
  event->accept();
  if (notches == 0 || handler_ == nullptr) return;
  const QPoint p = event->position().toPoint();
  handler_->OnWheel(p.x(), p.y(), notches, KeysOf(event->modifiers()));
}

void ClientArea::dragEnterEvent(QDragEnterEvent* event) {
  // Qt sends a drop only to a widget that has accepted the drag.
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ClientArea::dropEvent(QDropEvent* event) {
  const QString file = DraggedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  if (handler_ != nullptr) handler_->OnDropFile(QFile::encodeName(file).toStdString());
}

}  // namespace tolma::platform::qt
