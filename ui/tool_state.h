#pragma once

#include <cstdint>

namespace tolma::ui {

// The armed edit tools of the picture (Correct x, Substitute Line).
struct ToolState {
  int16_t correctXMode = 0;
  int16_t substituteStep = 0;  // 0 off, 1 waiting for the row to replace, 2 for its copy
  int16_t substituteTarget = 0;
};

}  // namespace tolma::ui
