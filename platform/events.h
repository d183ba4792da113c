#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/wave_input.h"

namespace tolma::platform {

enum class MouseButton { Left, Right };
enum class ScrollAxis { Horizontal, Vertical };

struct KeyModifiers {
  bool control = false;
  bool shift = false;
};

// What the main window receives: every event of the program reaches one
// handler, one at a time.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // False makes the window's creation fail.
  virtual bool OnCreate() = 0;
  // The window is on the screen; questions that need it behind them come now.
  virtual void OnShown() {}
  virtual void OnDestroy() = 0;
  virtual void OnSize(int width, int height) = 0;
  virtual void OnPaint(Canvas& canvas) = 0;
  virtual void OnSetFocus() = 0;
  virtual void OnCommand(int id) = 0;
  // True when the window may close.
  virtual bool OnCloseRequest() = 0;
  virtual void OnMouseMove(int x, int y, bool rightButtonHeld) = 0;
  virtual void OnLeftButtonUp(int x, int y) = 0;
  virtual void OnDoubleClick(MouseButton button, int x, int y, KeyModifiers keys) = 0;
  // The wave input has returned a full buffer.
  virtual void OnBufferFull(WaveBuffer& buffer) = 0;
  // The user moved a scroll bar to this position.
  virtual void OnScroll(ScrollAxis /*axis*/, int /*position*/) {}
  // The wheel turned by this many notches (up is positive) with the pointer at x, y.
  virtual void OnWheel(int /*x*/, int /*y*/, int /*notches*/, KeyModifiers /*keys*/) {}
  // A file was dropped on the window.
  virtual void OnDropFile(const std::string& /*path*/) {}
};

}  // namespace tolma::platform
