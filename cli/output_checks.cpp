/*
 * Compares the files a command will write with its inputs and with each other, and asks the
 * platform whether each can be written. Both checks stop at the first problem.
 */
#include "cli/output_checks.h"

#include <cstring>

#include "platform/replacing_file.h"

namespace tolma::cli {
namespace {

// An input that was opened is compared by the identity taken then, so a later change of its name
// does not matter.
bool IsInput(const std::string& output, const NamedInput& input) {
  if (input.opened) return platform::IdentityOf(output) == input.opened;
  return platform::SameFile(output, input.path);
}

}  // namespace

std::optional<std::string> OutputClash(const std::vector<NamedOutput>& outputs,
                                       const std::vector<NamedInput>& inputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& o = outputs[i];
    for (const NamedInput& input : inputs) {
      if (IsInput(o.path, input)) {
        return o.option + " " + o.path + " would overwrite the input " + input.path;
      }
    }
    // Looking only at earlier outputs tests each pair once and names the options in their given
    // order.
    for (size_t j = 0; j < i; ++j) {
      if (platform::SameFile(o.path, outputs[j].path)) {
        return outputs[j].option + " and " + o.option + " both name " + o.path;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> UnwritableOutput(const std::vector<NamedOutput>& outputs) {
  for (const NamedOutput& o : outputs) {
    if (const int error = platform::WriteRefusal(o.path); error != 0) {
      return "cannot write " + o.path + ": " + std::strerror(error);
    }
  }
  return std::nullopt;
}

}  // namespace tolma::cli
