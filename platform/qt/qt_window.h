#pragma once

#include <QLabel>
#include <QScrollBar>

#include "base/rect.h"
#include "platform/buffer_full_queue.h"
#include "platform/events.h"
#include "platform/qt/client_area.h"
#include "platform/qt/main_frame.h"
#include "platform/qt/menu_bar_builder.h"
#include "platform/window.h"

namespace tolma::platform::qt {

// The main window over Qt Widgets: a frame with the menu bar from the
// resource and the client area, every event going to one attached handler.
class QtWindow : public Window {
 public:
  QtWindow();
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;
  ~QtWindow() override;

  // Events reach the handler from now on, until Destroy.
  void Attach(WindowEvents& handler);
  // Tells the handler the window is gone, once, and sends it nothing more.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  void SetTitle(std::string_view text) override;
  void SetStatusText(std::string_view text) override;
  void SetScrollBars(const ScrollBar& horizontal, const ScrollBar& vertical) override;
  MessageAnswer ShowMessage(std::string_view text, std::optional<std::string_view> caption,
                            MessageIcon icon, MessageButtons buttons) override;
  void SetMenuItemEnabled(int id, bool enabled) override;
  void Invalidate(const Rect* rect) override;
  void SetCursor(Cursor cursor) override;
  bool DispatchPendingEvent() override;
  void SetMenuItemChecked(int id, bool checked) override;
  void SetPopupEnabled(const std::vector<int>& path, bool enabled) override;
  void DrawMenuBar() override;
  void SetMenuItemText(int id, std::string_view text) override;
  void SetMenuItemVisible(int id, bool visible) override;
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
  std::optional<std::string> AskText(std::string_view title, std::string_view label,
                                     std::string_view initial) override;
  void DrawNow(const Rect& area, const std::function<void(Canvas&)>& draw) override;
  int RunModalDialog(const resources::DialogTemplate& dialog, DialogProcedure& procedure) override;
  // Closes without asking the handler, as the program's own close command does.
  void Close() override;
  // From any thread: queues the buffer and wakes the event loop for it.
  void PostBufferFull(WaveBuffer& buffer) override;
  WaveBuffer* TakeWaitingBufferFull() override;

  MainFrame& frame() { return frame_; }
  ClientArea& client() { return *client_; }
  const BuiltMenu& menu() const { return menu_; }
  QLabel& statusLabel() { return *status_; }
  QScrollBar& scrollBar(ScrollAxis axis) {
    return axis == ScrollAxis::Horizontal ? *horizontal_ : *vertical_;
  }
  // How far the frame's own parts (menu bar, scroll bars, status bar) reach
  // beyond the client area.
  Margins ClientMargins() const;

 private:
  bool AllowClose();
  void DeliverBufferFull();

  MainFrame frame_;
  ClientArea* client_;  // owned by frame_, as are the scroll bars and the status label
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  QLabel* status_;
  BuiltMenu menu_;
  WindowEvents* handler_ = nullptr;
  bool closingByProgram_ = false;
  bool destroyed_ = false;
  // Buffers the device has handed back, oldest first; each posted wake-up
  // delivers the first that is still waiting.
  BufferFullQueue buffersFull_;
};

}  // namespace tolma::platform::qt
