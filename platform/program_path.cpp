/*
 * Reads the link /proc/self/exe; the overload without an argument returns an empty path on
 * failure.
 */
#include "platform/program_path.h"

namespace tolma::platform {

std::filesystem::path ProgramPath(std::error_code& error) {
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::filesystem::path ProgramPath() {
  std::error_code ignored;
  return ProgramPath(ignored);
}

}  // namespace tolma::platform
