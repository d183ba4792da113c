#include "platform/qt/qt_window.h"

#include <QAbstractEventDispatcher>
#include <QMenuBar>
#include <QMetaObject>

#include "platform/qt/cursors.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/message_box.h"
#include "platform/qt/satellite_icon.h"
#include "platform/qt/template_dialog.h"
#include "resources/menu_resource.h"

namespace tolma::platform::qt {

QtWindow::QtWindow() : client_(new ClientArea(&frame_)) {
  frame_.setObjectName(QStringLiteral("Einfach"));
  frame_.setCentralWidget(client_);
  // The menu bar belongs to the window, so that the client area is where it is placed.
  frame_.menuBar()->setNativeMenuBar(false);
  frame_.setWindowIcon(SatelliteIcon());
  frame_.setWindowTitle(QStringLiteral("Tolma Wettersatelliten-Dekodierung"));
  menu_ = BuildMenuBar(*frame_.menuBar(), resources::MainMenu(), [this](int id) {
    if (handler_ != nullptr) handler_->OnCommand(id);
  });
  frame_.onClose = [this] { return AllowClose(); };
}

QtWindow::~QtWindow() {
  client_->SetHandler(nullptr);
}

void QtWindow::Attach(WindowEvents& handler) {
  handler_ = &handler;
  client_->SetHandler(&handler);
}

void QtWindow::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  WindowEvents* handler = handler_;
  handler_ = nullptr;
  client_->SetHandler(nullptr);
  if (handler != nullptr) handler->OnDestroy();
}

bool QtWindow::AllowClose() {
  if (destroyed_) return true;
  if (!closingByProgram_ && handler_ != nullptr && !handler_->OnCloseRequest()) return false;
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

MessageAnswer QtWindow::ShowMessage(std::string_view text, std::optional<std::string_view> caption,
                                    MessageIcon icon, MessageButtons buttons) {
  return ShowMessageBox(&frame_, text, caption, icon, buttons);
}

void QtWindow::SetMenuItemEnabled(int id, bool enabled) {
  const auto found = menu_.commands.find(id);
  if (found != menu_.commands.end()) found->second->setEnabled(enabled);
}

void QtWindow::SetMenuItemChecked(int id, bool checked) {
  const auto found = menu_.commands.find(id);
  if (found != menu_.commands.end()) SetChecked(*found->second, checked);
}

void QtWindow::SetPopupEnabled(const std::vector<int>& path, bool enabled) {
  if (QAction* entry = EntryAt(menu_, path)) entry->setEnabled(enabled);
}

// Menu changes show at once in Qt; there is nothing to redraw.
void QtWindow::DrawMenuBar() {}

void QtWindow::Invalidate(const Rect* rect) {
  if (rect == nullptr) {
    client_->MarkStale(client_->rect());
    return;
  }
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
  return dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
}

std::optional<std::string> QtWindow::ChooseFile(const FileDialogRequest& request) {
  return RunFileDialog(&frame_, request);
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
  buffersFull_.Push(buffer);
  QMetaObject::invokeMethod(
      &frame_, [this] { DeliverBufferFull(); }, Qt::QueuedConnection);
}

WaveBuffer* QtWindow::TakeWaitingBufferFull() {
  return buffersFull_.Take();
}

// A buffer taken out of the queue before its wake-up arrives is not delivered.
void QtWindow::DeliverBufferFull() {
  WaveBuffer* buffer = TakeWaitingBufferFull();
  if (buffer != nullptr && handler_ != nullptr) handler_->OnBufferFull(*buffer);
}

}  // namespace tolma::platform::qt
