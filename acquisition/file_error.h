#pragma once

#include <string>

#include "acquisition/program.h"

namespace tolma::acquisition {

// Tells that a file could not be opened, read or written: `format` holds the
// file's name (%s) and the error number (%u), shown without a caption.
void ShowFileError(Program& program, const char* format, const std::string& name, int code);

}  // namespace tolma::acquisition
