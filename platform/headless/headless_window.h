#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace tolma::platform::headless {

// A window with no screen: it keeps what the program showed so that tolma-cli
// can print it and tests can check it. Message boxes are answered from a script.
class HeadlessWindow : public Window {
 public:
  struct Message {
    std::string text;
    std::optional<std::string> caption;
    MessageIcon icon;
    MessageButtons buttons;
  };

  void SetTitle(std::string_view text) override;
  MessageAnswer ShowMessage(std::string_view text, std::optional<std::string_view> caption,
                            MessageIcon icon, MessageButtons buttons) override;
  void SetMenuItemEnabled(int id, bool enabled) override;
  void Invalidate(const Rect* rect) override;
  void SetCursor(Cursor cursor) override;
  bool DispatchPendingEvent() override;

  // Called with every title as it is set (tolma-cli --titles).
  std::function<void(const std::string&)> onTitle;
  // Called with every message box as it is shown.
  std::function<void(const Message&)> onMessage;
  // Called each time a loop offers to let an event through.
  std::function<void()> onDispatch;

  // Answers for yes/no boxes, in order; without one the answer is No.
  std::deque<MessageAnswer> answers;
  // Events waiting in the queue; each dispatch runs the first one.
  std::deque<std::function<void()>> events;

  std::string title;
  std::vector<std::string> titles;
  std::vector<Message> messages;
  std::map<int, bool> menuEnabled;
  int invalidations = 0;
  Cursor cursor = Cursor::Arrow;
};

}  // namespace tolma::platform::headless
