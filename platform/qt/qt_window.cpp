/*
 * Builds the main window from a menu bar, a client area with two scroll bars and a status line,
 * and carries out the program's window calls on these Qt parts. What the user does goes the other
 * way, to the handler set by Attach. Closing passes through AllowClose and ends in Destroy, which
 * cuts the handler off and tells it once. Full wave buffers wait in a queue until the event loop
 * delivers them or the program takes them out itself.
 */
#include "platform/qt/qt_window.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QStatusBar>

#include "platform/qt/cursors.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/message_box.h"
#include "platform/qt/satellite_icon.h"
#include "platform/qt/template_dialog.h"
#include "resources/menu_resource.h"

namespace tolma::platform::qt {

namespace {

// The scroll bars stay in place when there is nothing to scroll, so that the
// client area keeps its size as pictures come and go.
QScrollBar* AddScrollBar(QGridLayout& grid, Qt::Orientation orientation, int row, int column) {
  auto* bar = new QScrollBar(orientation);
  bar->setEnabled(false);
  // The layout hands the bar to the widget it manages, which then owns and deletes it.
  grid.addWidget(bar, row, column);
  return bar;
}

}  // namespace

QtWindow::QtWindow() {
  frame_.setObjectName(QStringLiteral("Einfach"));
  auto* central = new QWidget(&frame_);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  client_ = new ClientArea(central);
  grid->addWidget(client_, 0, 0);
  vertical_ = AddScrollBar(*grid, Qt::Vertical, 0, 1);
  horizontal_ = AddScrollBar(*grid, Qt::Horizontal, 1, 0);
  frame_.setCentralWidget(central);
  status_ = new QLabel(&frame_);
  status_->setObjectName(QStringLiteral("status"));
  frame_.statusBar()->addWidget(status_, 1);
  frame_.statusBar()->setSizeGripEnabled(false);
  for (const ScrollAxis axis : {ScrollAxis::Horizontal, ScrollAxis::Vertical}) {
    // Only what the user does is told: the program's own changes move no view.
    QObject::connect(&scrollBar(axis), &QScrollBar::actionTriggered, &frame_, [this, axis] {
      // actionTriggered comes before the bar's value changes: sliderPosition() already holds the
      // new position, while value() would still give the old one.
      if (handler_ != nullptr) handler_->OnScroll(axis, scrollBar(axis).sliderPosition());
    });
  }
  // The menu bar belongs to the window, so that the client area is where it is placed.
  frame_.menuBar()->setNativeMenuBar(false);
  frame_.setWindowIcon(SatelliteIcon());
  frame_.setWindowTitle(QStringLiteral("Tolma Wettersatelliten-Dekodierung"));
  // The callback looks at handler_ when a command is chosen, so the menu can be built before
  // Attach.
  menu_ = BuildMenuBar(*frame_.menuBar(), resources::MainMenu(), [this](int id) {
    if (handler_ != nullptr) handler_->OnCommand(id);
  });
  frame_.onClose = [this] { return AllowClose(); };
}

QtWindow::~QtWindow() {
  // The client area must not reach the handler while the window is torn down. OnDestroy is not
  // called from here; that is left to Destroy.
  client_->SetHandler(nullptr);
}

void QtWindow::Attach(WindowEvents& handler) {
  // Only the address is kept, so the handler has to live until Destroy has let go of it.
  handler_ = &handler;
  client_->SetHandler(&handler);
}

void QtWindow::Destroy() {
  // Both a granted close and the end of the program come here, and OnDestroy may be told only
  // once.
  if (destroyed_) return;
  destroyed_ = true;
  WindowEvents* handler = handler_;
  // Both pointers are cleared before OnDestroy, so nothing that happens during that call is
  // reported to a handler that is shutting down.
  handler_ = nullptr;
  client_->SetHandler(nullptr);
  if (handler != nullptr) handler->OnDestroy();
}

bool QtWindow::AllowClose() {
  if (destroyed_) return true;
  // OnCloseRequest can refuse only a close that the user asked for; one started by Close() is not
  // questioned.
  if (!closingByProgram_ && handler_ != nullptr && !handler_->OnCloseRequest()) return false;
  // This runs inside the close event, so the handler hears OnDestroy before the event is accepted
  // and the frame disappears.
  Destroy();
  return true;
}

void QtWindow::Close() {
  closingByProgram_ = true;
  // A window that was never shown gets no close event; it is gone all the same.
  if (!frame_.isVisible()) {
    AllowClose();
    return;
  }
  frame_.close();
}

void QtWindow::SetTitle(std::string_view text) {
  frame_.setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtWindow::SetStatusText(std::string_view text) {
  status_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtWindow::SetScrollBars(const ScrollBar& horizontal, const ScrollBar& vertical) {
  for (const ScrollAxis axis : {ScrollAxis::Horizontal, ScrollAxis::Vertical}) {
    const ScrollBar& b = axis == ScrollAxis::Horizontal ? horizontal : vertical;
    QScrollBar& bar = scrollBar(axis);
    const QSignalBlocker quiet(bar);
    // Qt's range ends at the last position, not at the content's end: a range of 1000 with a page
    // of 300 gives 0 to 700 and a single step of 30. With a range of 200 the same page leaves 0,
    // and the bar is disabled.
    const int last = std::max(b.range - b.page, 0);
    bar.setRange(0, last);
    bar.setPageStep(std::max(b.page, 1));
    bar.setSingleStep(std::max(b.page / 10, 1));
    // Set after the range, because setValue clamps to the range in force and would cut a position
    // beyond the old one.
    bar.setValue(b.position);
    bar.setEnabled(last > 0);
  }
}

Margins QtWindow::ClientMargins() const {
  // Left, top, right and bottom, without the window manager's frame. Size hints are used because
  // the placement needs these before the window is shown and laid out.
  return Margins{0, frame_.menuBar()->sizeHint().height(), vertical_->sizeHint().width(),
                 horizontal_->sizeHint().height() + frame_.statusBar()->sizeHint().height()};
}

MessageAnswer QtWindow::ShowMessage(std::string_view text, std::optional<std::string_view> caption,
                                    MessageIcon icon, MessageButtons buttons) {
  return ShowMessageBox(&frame_, text, caption, icon, buttons);
}

void QtWindow::SetMenuItemEnabled(int id, bool enabled) {
  const auto found = menu_.commands.find(id);
  // An id that the menu does not have is ignored, here and in the other calls that take an id.
  if (found != menu_.commands.end()) found->second->setEnabled(enabled);
}

void QtWindow::SetMenuItemChecked(int id, bool checked) {
  const auto found = menu_.commands.find(id);
  if (found != menu_.commands.end()) SetChecked(*found->second, checked);
}

void QtWindow::SetPopupEnabled(const std::vector<int>& path, bool enabled) {
  // A path that leads to no entry gives nullptr and changes nothing.
  if (QAction* entry = EntryAt(menu_, path)) entry->setEnabled(enabled);
}

// Menu changes show at once in Qt; there is nothing to redraw.
void QtWindow::DrawMenuBar() {}

void QtWindow::SetMenuItemText(int id, std::string_view text) {
  const auto found = menu_.commands.find(id);
  if (found == menu_.commands.end()) return;
  // A file's name is shown as it is: no '&' in it makes a mnemonic.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  found->second->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

void QtWindow::SetMenuItemVisible(int id, bool visible) {
  const auto found = menu_.commands.find(id);
  if (found != menu_.commands.end()) found->second->setVisible(visible);
}

void QtWindow::Invalidate(const Rect* rect) {
  if (rect == nullptr) {
    client_->MarkStale(client_->rect());
    return;
  }
  // Right and bottom are exclusive: left 10 and right 30 make a width of 20, columns 10 to 29.
  client_->MarkStale(
      QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

void QtWindow::SetCursor(Cursor cursor) {
  client_->setCursor(CursorFor(cursor));
}

// One pass of the event dispatcher, without waiting: whatever was due when
// it started (posted events, input, repaints) is handled.
bool QtWindow::DispatchPendingEvent() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Handlers can run inside this call, a close or a queued buffer delivery included, so the caller
  // must expect its state to have changed afterwards. Without a dispatcher in this thread the
  // answer is false.
  return dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
}

std::optional<std::string> QtWindow::ChooseFile(const FileDialogRequest& request) {
  return RunFileDialog(&frame_, request);
}

std::optional<std::string> QtWindow::AskText(std::string_view title, std::string_view label,
                                             std::string_view initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(
      &frame_, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
      QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())), QLineEdit::Normal,
      QString::fromUtf8(initial.data(), static_cast<qsizetype>(initial.size())), &ok);
  // The flag tells a cancelled dialog from an empty text that was confirmed, which comes back as
  // an empty string.
  if (!ok) return std::nullopt;
  return text.toStdString();
}

void QtWindow::DrawNow(const Rect& area, const std::function<void(Canvas&)>& draw) {
  client_->DrawNow(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top),
                   draw);
}

int QtWindow::RunModalDialog(const resources::DialogTemplate& dialog, DialogProcedure& procedure) {
  TemplateDialog open(&frame_, client_->mapToGlobal(QPoint(0, 0)), dialog, procedure);
  return open.Run();
}

void QtWindow::PostBufferFull(WaveBuffer& buffer) {
  // Queued before the wake-up is posted, so that the delivery finds it. The queued call runs later
  // from the event loop of the frame's thread, not inside this function.
  buffersFull_.Push(buffer);
  QMetaObject::invokeMethod(
      &frame_, [this] { DeliverBufferFull(); }, Qt::QueuedConnection);
}

WaveBuffer* QtWindow::TakeWaitingBufferFull() {
  return buffersFull_.Take();
}

// A buffer taken out of the queue before its wake-up arrives is not delivered.
void QtWindow::DeliverBufferFull() {
  // Each post brings one wake-up and each wake-up takes at most one buffer. With two posted and
  // one taken early, one wake-up delivers the remaining buffer and the other gets nullptr and does
  // nothing. After Destroy a buffer is still taken out, but nobody is told.
  WaveBuffer* buffer = TakeWaitingBufferFull();
  if (buffer != nullptr && handler_ != nullptr) handler_->OnBufferFull(*buffer);
}

}  // namespace tolma::platform::qt
