#pragma once

#include "acquisition/program.h"
#include "ui/tool_state.h"

namespace tolma::ui {

// Enables, grays and checks the menu from the run mode and the picture state;
// called after every change of either.
void UpdateMenuState(acquisition::Program& program, ToolState& tools);

}  // namespace tolma::ui
