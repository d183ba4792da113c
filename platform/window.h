#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "platform/canvas.h"
#include "platform/decoder_output.h"
#include "platform/dialog.h"
#include "platform/wave_input.h"
#include "resources/dialog_template.h"

namespace tolma::platform {

enum class Cursor { Arrow, Wait, Probe, Cut };

// One scroll bar of the client area: the positions run from 0 to range minus
// page; a page that covers the range leaves nothing to scroll.
struct ScrollBar {
  int range = 0;
  int page = 0;
  int position = 0;
  bool operator==(const ScrollBar&) const = default;
};

// What an open or save file dialog asks for.
struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
  std::string initialFolder;
  std::string defaultExtension;
  std::string proposedName;
  bool overwritePrompt = false;
  bool fileMustExist = false;
  bool pathMustExist = false;
  bool readOnlyChecked = false;
};

// The main window as the subsystems see it: its title is the status line, and
// every event of the program reaches it one at a time. The title, messages,
// menu items and repaints are what the decoder sees (DecoderOutput).
class Window : public WaveBufferSink, public DecoderOutput {
 public:
  // The status bar below the picture: what the program does, in plain words,
  // beside the title's own status texts.
  virtual void SetStatusText(std::string_view text) = 0;
  virtual void SetScrollBars(const ScrollBar& horizontal, const ScrollBar& vertical) = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  // Lets one waiting event through to its handler; false when none was waiting.
  virtual bool DispatchPendingEvent() = 0;

  virtual void SetMenuItemChecked(int id, bool checked) = 0;
  // A popup by its position: {1} is the second popup of the menu bar, {1, 5}
  // the sixth entry inside it.
  virtual void SetPopupEnabled(const std::vector<int>& path, bool enabled) = 0;
  virtual void DrawMenuBar() = 0;
  // For items whose text the program sets (the recent files); a hidden item
  // takes no place in its popup.
  virtual void SetMenuItemText(int id, std::string_view text) = 0;
  virtual void SetMenuItemVisible(int id, bool visible) = 0;
  // The chosen file's name, or nothing when the user cancelled.
  virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
  // The line the user typed into a one-line prompt, or nothing when cancelled.
  virtual std::optional<std::string> AskText(std::string_view title, std::string_view label,
                                             std::string_view initial) = 0;
  // Draws into the window at once, clipped to the area, outside the paint cycle.
  virtual void DrawNow(const Rect& area, const std::function<void(Canvas&)>& draw) = 0;
  // Runs the dialog modally until its procedure ends it; returns that result.
  virtual int RunModalDialog(const resources::DialogTemplate& dialog,
                             DialogProcedure& procedure) = 0;
  // Asks the window to close, as the close command does.
  virtual void Close() = 0;

  // PostBufferFull (from WaveBufferSink) queues a buffer-full event; it may be
  // called from a device thread. This takes the first waiting one out of the
  // queue, or gives nothing when none is waiting.
  virtual WaveBuffer* TakeWaitingBufferFull() = 0;
};

}  // namespace tolma::platform
