#pragma once

#include <functional>
#include <utility>

#include "platform/events.h"

namespace tolma::platform {

// The handler of a window that has no screen (a headless station): only the
// wave input's buffer-full events reach it.
class BufferFullEvents : public WindowEvents {
 public:
  explicit BufferFullEvents(std::function<void(WaveBuffer&)> onBufferFull)
      : onBufferFull_(std::move(onBufferFull)) {}
  bool OnCreate() override { return true; }
  void OnDestroy() override {}
  void OnSize(int, int) override {}
  void OnPaint(Canvas&) override {}
  void OnSetFocus() override {}
  void OnCommand(int) override {}
  bool OnCloseRequest() override { return true; }
  void OnMouseMove(int, int, bool) override {}
  void OnLeftButtonUp(int, int) override {}
  void OnDoubleClick(MouseButton, int, int, KeyModifiers) override {}
  void OnBufferFull(WaveBuffer& buffer) override { onBufferFull_(buffer); }

 private:
  std::function<void(WaveBuffer&)> onBufferFull_;
};

}  // namespace tolma::platform
