#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_identity.h"

namespace tolma::cli {

// A file a command will write, with the option that named it ("-o").
struct NamedOutput {
  std::string option;
  std::string path;
};

// A file a command reads: the recording (as it was opened, when it was) or
// a configuration file.
struct NamedInput {
  std::string path;
  std::optional<platform::FileIdentity> opened;
};

// A usage error line when two outputs are one file, or an output is one of
// the inputs, also through links: nothing would be overwritten that is read
// or written twice. None when all are apart.
std::optional<std::string> OutputClash(const std::vector<NamedOutput>& outputs,
                                       const std::vector<NamedInput>& inputs);

// "cannot write PATH: reason" for the first output that could not be
// written (its folder missing or closed, a folder of that name); none else.
std::optional<std::string> UnwritableOutput(const std::vector<NamedOutput>& outputs);

}  // namespace tolma::cli
