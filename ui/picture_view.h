#pragma once

#include "acquisition/program.h"
#include "platform/canvas.h"
#include "platform/events.h"

namespace tolma::ui {

// The client area shows one rectangle of the picture, zoomed and moved by the
// user, with grey around it.
class PictureView {
 public:
  explicit PictureView(acquisition::Program& program) : program_(program) {}

  void OnSize(int width, int height);
  void Paint(platform::Canvas& canvas);
  void OnMouseMove(int x, int y, bool rightButtonHeld);
  // Zoom by a double-click: the clicked point becomes the centre.
  void OnDoubleClick(platform::MouseButton button, int x, int y, platform::KeyModifiers keys);
  // The Zoom menu's items 11 to 18: a double-click at the view's centre.
  void ZoomCommand(int id);

  // Set the cursor the state asks for.
  void ShowCursor();

 private:
  acquisition::Program& program_;
};

}  // namespace tolma::ui
