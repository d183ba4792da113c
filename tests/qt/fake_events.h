/*
 * Stores the calls a window makes to its handler, so that a test can compare them with the input
 * it sent. Most callbacks append their arguments to a list or raise a counter, in order of
 * arrival. Two members work the other way and are set by the test: paint draws, and allowClose
 * answers a close request. Nothing here empties the records, so a test that wants a fresh start
 * clears them itself.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/events.h"

namespace tolma::tests {

// A window handler that writes down what reached it.
class FakeEvents : public platform::WindowEvents {
 public:
  bool OnCreate() override { return true; }
  void OnDestroy() override { ++destroys; }
  void OnSize(int width, int height) override { sizes.push_back({width, height}); }
  void OnPaint(platform::Canvas& canvas) override {
    ++paints;
    // An empty std::function throws when called, so a test that draws nothing can leave it unset.
    if (paint) paint(canvas);
  }
  void OnSetFocus() override { ++focus; }
  void OnCommand(int id) override { commands.push_back(id); }
  bool OnCloseRequest() override {
    // Counted before the answer, so refused requests show as well.
    ++closeRequests;
    return allowClose;
  }
  void OnMouseMove(int x, int y, bool right) override { moves.push_back({x, y, right}); }
  void OnLeftButtonUp(int x, int y) override { ups.push_back({x, y}); }
  void OnDoubleClick(platform::MouseButton button, int x, int y,
                     platform::KeyModifiers keys) override {
    doubleClicks.push_back({button, x, y, keys});
  }
  // Keeps the address, not a copy: tests compare which buffer came, and the buffer must outlive
  // the list's use.
  void OnBufferFull(platform::WaveBuffer& buffer) override { buffersFull.push_back(&buffer); }
  void OnScroll(platform::ScrollAxis axis, int position) override {
    scrolls.push_back({axis, position});
  }
  // The modifier keys are dropped, so a test cannot check them for the wheel.
  void OnWheel(int x, int y, int notches, platform::KeyModifiers) override {
    wheels.push_back({x, y, notches});
  }
  void OnDropFile(const std::string& path) override { drops.push_back(path); }

  struct Size {
    int width, height;
  };
  struct Move {
    int x, y;
    bool right;
  };
  struct Point {
    int x, y;
  };
  struct Scroll {
    platform::ScrollAxis axis;
    int position;
  };
  struct Wheel {
    int x, y, notches;
  };
  struct DoubleClick {
    platform::MouseButton button;
    int x, y;
    platform::KeyModifiers keys;
  };

  std::function<void(platform::Canvas&)> paint;
  bool allowClose = true;
  int destroys = 0, paints = 0, focus = 0, closeRequests = 0;
  std::vector<Size> sizes;
  std::vector<int> commands;
  std::vector<Move> moves;
  std::vector<Point> ups;
  std::vector<DoubleClick> doubleClicks;
  std::vector<platform::WaveBuffer*> buffersFull;
  std::vector<Scroll> scrolls;
  std::vector<Wheel> wheels;
  std::vector<std::string> drops;
};

}  // namespace tolma::tests
