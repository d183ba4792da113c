#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/rect.h"

namespace tolma::platform {

using tolma::Rect;

enum class MessageIcon { None, Stop, Exclamation };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };
enum class Cursor { Arrow, Wait, Probe, Cut };

// The main window as the subsystems see it: its title is the status line, and
// every event of the program reaches it one at a time.
class Window {
 public:
  virtual ~Window() = default;

  virtual void SetTitle(std::string_view text) = 0;
  // No caption means the platform's default caption for errors and warnings.
  virtual MessageAnswer ShowMessage(std::string_view text, std::optional<std::string_view> caption,
                                    MessageIcon icon, MessageButtons buttons) = 0;
  virtual void SetMenuItemEnabled(int id, bool enabled) = 0;
  // Marks an area for the next repaint; no rectangle means the whole client area.
  virtual void Invalidate(const Rect* rect) = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  // Lets one waiting event through to its handler; false when none was waiting.
  virtual bool DispatchPendingEvent() = 0;
};

}  // namespace tolma::platform
