#pragma once

#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/file_identity.h"
#include "platform/memory_file.h"

namespace tolma::cli {

// The input name that stands for standard input.
inline constexpr const char* kStandardInput = "-";

// How messages and titles name an input.
std::string InputName(const std::string& input);

// An input file opened once, so that what is read is what was checked. A
// file stays open and is read through /proc/self/fd/N, the same file whatever
// becomes of its name; standard input, a FIFO or a pipe, which can be read
// only once and not sought, is copied into memory first. Either way the file
// run and the converter open, seek and size Path() as any recording.
class OpenedInput {
 public:
  // An error line for the user ("in.wav: No such file or directory"), or
  // empty.
  std::string Open(const std::string& input);
  const std::string& Path() const { return path_; }
  // The file that was opened (none for one copied from a pipe).
  const std::optional<platform::FileIdentity>& Identity() const { return identity_; }

 private:
  platform::File file_;
  platform::MemoryFile memory_;
  std::string path_;
  std::optional<platform::FileIdentity> identity_;
};

}  // namespace tolma::cli
