#pragma once

#include <string>

#include "acquisition/file_run.h"
#include "acquisition/program.h"
#include "picture/view.h"
#include "ui/tool_state.h"

namespace tolma::ui {

// The window's status bar in plain words, where the window itself acts (the
// station's words are acquisition's).

// At start: the two ways to a picture.
const char* FirstWords();

// A file run ended: how many lines came of it, or why none.
std::string FileRunWords(const acquisition::Program& program, acquisition::FileRunEnd end);

// A sound-card run has stopped; stand-by keeps the words of its last picture.
std::string RunEndWords(const acquisition::Program& program);

// What the next click of the armed tool does; nullptr with none armed.
const char* ToolHint(const ToolState& tools, const picture::ViewState& view);

}  // namespace tolma::ui
