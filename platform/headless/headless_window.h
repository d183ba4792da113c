#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/buffer_full_queue.h"
#include "platform/events.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/rgb_canvas.h"
#include "platform/window.h"

namespace tolma::platform::headless {

// A window with no screen: it keeps what the program showed so that tolma-cli
// can print it and tests can check it. Message boxes, file dialogs and modal
// dialogs are answered from a script.
class HeadlessWindow : public Window {
 public:
  struct Message {
    std::string text;
    std::optional<std::string> caption;
    MessageIcon icon;
    MessageButtons buttons;
  };

  // The canvas stands for the client area; a caller that never looks at
  // the drawing can make it small.
  explicit HeadlessWindow(int canvasWidth = 1000, int canvasHeight = 700)
      : canvas(canvasWidth, canvasHeight) {}

  void SetTitle(std::string_view text) override;
  void SetStatusText(std::string_view text) override;
  void SetScrollBars(const ScrollBar& h, const ScrollBar& v) override {
    horizontalBar = h;
    verticalBar = v;
  }
  MessageAnswer ShowMessage(std::string_view text, std::optional<std::string_view> caption,
                            MessageIcon icon, MessageButtons buttons) override;
  void SetMenuItemEnabled(int id, bool enabled) override;
  void Invalidate(const Rect* rect) override;
  void SetCursor(Cursor cursor) override;
  bool DispatchPendingEvent() override;
  void SetMenuItemChecked(int id, bool checked) override { menuChecked[id] = checked; }
  void SetPopupEnabled(const std::vector<int>& path, bool enabled) override {
    popupEnabled[path] = enabled;
  }
  void DrawMenuBar() override { ++menuBarDraws; }
  void SetMenuItemText(int id, std::string_view text) override { menuText[id] = text; }
  void SetMenuItemVisible(int id, bool visible) override { menuVisible[id] = visible; }
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
  std::optional<std::string> AskText(std::string_view title, std::string_view label,
                                     std::string_view initial) override;
  void DrawNow(const Rect& area, const std::function<void(Canvas&)>& draw) override;
  int RunModalDialog(const resources::DialogTemplate& dialog, DialogProcedure& procedure) override;
  void Close() override { closeRequested = true; }
  void PostBufferFull(WaveBuffer& buffer) override;
  WaveBuffer* TakeWaitingBufferFull() override;

  // Where buffer-full events go when they are dispatched.
  void SetHandler(WindowEvents* handler) { handler_ = handler; }
  // Waits up to `timeout` for a buffer-full event and hands it to the
  // handler; false when none came.
  bool WaitAndDispatchBufferFull(std::chrono::milliseconds timeout);

  // Called with every title as it is set (tolma-cli --titles).
  std::function<void(const std::string&)> onTitle;
  // Called with every message box as it is shown.
  std::function<void(const Message&)> onMessage;
  // Called each time a loop offers to let an event through.
  std::function<void()> onDispatch;
  // What the person does in an open modal dialog; without it the dialog is
  // closed with OK at once.
  std::function<void(HeadlessDialog&)> dialogScript;

  // Answers for yes/no boxes, in order; without one the answer is No.
  std::deque<MessageAnswer> answers;
  // Names the file dialogs return, in order; nothing means Cancel.
  std::deque<std::optional<std::string>> fileChoices;
  // Lines the text prompts return, in order; nothing means Cancel.
  std::deque<std::optional<std::string>> textAnswers;
  // Events waiting in the queue; each dispatch runs the first one.
  std::deque<std::function<void()>> events;

  std::string title;
  // Every title set, for tests; a station that runs for days turns it off.
  bool keepTitles = true;
  std::vector<std::string> titles;
  // The status bar's text and, with keepTitles, every one it showed.
  std::string statusText;
  std::vector<std::string> statusTexts;
  ScrollBar horizontalBar;
  ScrollBar verticalBar;
  std::vector<Message> messages;
  std::vector<FileDialogRequest> fileRequests;
  std::map<int, bool> menuEnabled;
  std::map<int, bool> menuChecked;
  std::map<std::vector<int>, bool> popupEnabled;
  std::map<int, std::string> menuText;
  std::map<int, bool> menuVisible;
  int menuBarDraws = 0;
  int invalidations = 0;
  Cursor cursor = Cursor::Arrow;
  bool closeRequested = false;
  // What DrawNow drew into the window.
  RgbCanvas canvas;

 private:
  WindowEvents* handler_ = nullptr;
  BufferFullQueue bufferFull_;
};

}  // namespace tolma::platform::headless
