/*
 * Opens an input once and gives it a path that can be opened again and sought, either through its
 * descriptor or as a copy in memory.
 */
#include "cli/standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace tolma::cli {

std::string InputName(const std::string& input) {
  return input == kStandardInput ? "standard input" : input;
}

std::string OpenedInput::Open(const std::string& input) {
  int descriptor = STDIN_FILENO;
  if (input == kStandardInput) {
    // Else the run would wait, silent, for a recording typed in.
    if (::isatty(STDIN_FILENO) != 0)
      return "standard input is a terminal: pipe a recording into it";
  } else {
    if (const int error = file_.Open(input, platform::File::Mode::Read); error != 0) {
      return input + ": " + std::strerror(error);
    }
    descriptor = file_.Descriptor();
  }
  struct stat st {};
  // Standard input redirected from a file also lands here: descriptor 0 becomes /proc/self/fd/0.
  // For a named file, file_ must stay open, or the path would lead nowhere.
  if (::fstat(descriptor, &st) == 0 && S_ISREG(st.st_mode)) {
    identity_ = platform::FileIdentity{st.st_dev, st.st_ino};
    path_ = "/proc/self/fd/" + std::to_string(descriptor);
    return {};
  }
  if (const int error = memory_.CreateFrom(descriptor); error != 0) {
    return "cannot read " + InputName(input) + ": " + std::strerror(error);
  }
  file_.Close();
  path_ = memory_.Path();
  return {};
}

}  // namespace tolma::cli
