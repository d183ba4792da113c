#pragma once

#include <optional>
#include <string_view>

#include "base/rect.h"

namespace tolma::platform {

enum class MessageIcon { None, Stop, Exclamation };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// What a decoding run shows while it runs: its status in the title, the
// picture's rows as they come, the menu items it enables and a message when
// it cannot go on. The window is one; the decoder sees no more of it.
class DecoderOutput {
 public:
  virtual ~DecoderOutput() = default;

  virtual void SetTitle(std::string_view text) = 0;
  // No caption means the platform's default caption for errors and warnings.
  virtual MessageAnswer ShowMessage(std::string_view text, std::optional<std::string_view> caption,
                                    MessageIcon icon, MessageButtons buttons) = 0;
  virtual void SetMenuItemEnabled(int id, bool enabled) = 0;
  // Marks an area for the next repaint; no rectangle means the whole client area.
  virtual void Invalidate(const Rect* rect) = 0;
};

}  // namespace tolma::platform
