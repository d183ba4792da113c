/*
 * Tries two data folders relative to the program's own and returns the first example that is a
 * regular file.
 */
#include "ui/example_configuration.h"

#include <system_error>

namespace tolma::ui {

std::filesystem::path ExampleConfigurationFor(const std::filesystem::path& program) {
  if (program.empty()) return {};
  const std::filesystem::path folder = program.parent_path();
  for (const std::filesystem::path& data : {folder / TOLMA_DATA_FROM_BIN, folder / "share"}) {
    const std::filesystem::path example = data / "tolma" / "tolma.dat";
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(example, ec)) return example.lexically_normal();
  }
  return {};
}

}  // namespace tolma::ui
