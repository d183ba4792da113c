/*
 * Formats a file error and shows it; `format` must take the name before the number, and text
 * beyond 255 characters is cut.
 */
#include "acquisition/file_error.h"

#include <cstdio>

namespace tolma::acquisition {

void ShowFileError(Program& program, const char* format, const std::string& name, int code) {
  char text[256];
  std::snprintf(text, sizeof text, format, name.c_str(), static_cast<unsigned>(code));
  program.window.ShowMessage(text, std::nullopt, platform::MessageIcon::Exclamation,
                             platform::MessageButtons::Ok);
}

}  // namespace tolma::acquisition
