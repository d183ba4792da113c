/*
 * Joins an action, a file name and the system's text for an errno value into one warning box with
 * an OK button.
 */
#include "acquisition/file_error.h"

#include <cstring>

namespace tolma::acquisition {

void ShowFileFailure(Program& program, const char* what, const std::string& name, int code) {
  const std::string text = std::string(what) + " " + name + ": " + std::strerror(code);
  program.window.ShowMessage(text, std::nullopt, platform::MessageIcon::Exclamation,
                             platform::MessageButtons::Ok);
}

}  // namespace tolma::acquisition
