#pragma once

#include "acquisition/program.h"
#include "ui/tool_state.h"

namespace tolma::ui {

// The tools on the picture, at most one armed at a time: the probe reports
// the pixel under a click, Correct x makes the clicked column the last one of
// every line, Substitute Line copies one row over another.

// Command 55: switches the probe on or off.
void ProbeCursorCommand(acquisition::Program& program, ToolState& tools);
// Command 80: arms Correct x for one click, or disarms it.
void CorrectXCommand(acquisition::Program& program, ToolState& tools);
// Command 81: starts Substitute Line (two clicks), or ends it.
void SubstituteLineCommand(acquisition::Program& program, ToolState& tools);

// The left button released at client point (x, y); ignored during a run.
void OnToolClick(acquisition::Program& program, ToolState& tools, int x, int y);

}  // namespace tolma::ui
