#include "support/test_paths.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tolma::test {

std::filesystem::path SharedDir() {
  return std::filesystem::path(TOLMA_SOURCE_DIR).parent_path() / "shared";
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// The process id keeps two test runs at the same time (two build folders)
// out of each other's files.
std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tolma-test-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string CliPath() {
  return TOLMA_CLI_PATH;
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tolma::test
