#pragma once

#include <string>

#include "acquisition/program.h"

namespace tolma::acquisition {

// Tells that a file could not be opened, read or written, in the system's
// words: "Wave Input pass.wav: No such file or directory", without a caption.
void ShowFileFailure(Program& program, const char* what, const std::string& name, int code);

}  // namespace tolma::acquisition
