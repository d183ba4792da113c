#pragma once

#include <cstdint>
#include <string>

namespace tolma::ui {

// The armed edit tools of the picture (Correct x, Substitute Line) and what
// the probe found.
struct ToolState {
  int16_t correctXMode = 0;
  int16_t substituteStep = 0;  // 0 off, 1 waiting for the row to replace, 2 for its copy
  int16_t substituteTarget = 0;
  // Where the last probed pixel lies on the Earth, while the map is shown.
  std::string probePlace;
};

}  // namespace tolma::ui
