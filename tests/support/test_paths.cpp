#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace tolma::test {

std::filesystem::path SharedDir() {
  return std::filesystem::path(TOLMA_SOURCE_DIR).parent_path() / "shared";
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

namespace {

// The folders this test process made; ctest runs every test in a process of
// its own, so without this each run left hundreds of folders, recordings and
// all, behind.
std::vector<std::filesystem::path>& MadeFolders() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}

// At exit the folders go, unless a test failed: then they are kept to look at.
void RemoveMadeFolders() {
  const ::testing::UnitTest* run = ::testing::UnitTest::GetInstance();
  if (run == nullptr || !run->Passed()) return;
  std::error_code ignored;
  for (const std::filesystem::path& dir : MadeFolders()) std::filesystem::remove_all(dir, ignored);
}

}  // namespace

// The process id keeps two test runs at the same time (two build folders)
// out of each other's files.
std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tolma-test-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  static std::once_flag registered;
  // The list first, so that it is destroyed only after the folders went.
  std::call_once(registered, [] {
    MadeFolders();
    std::atexit(RemoveMadeFolders);
  });
  MadeFolders().push_back(dir);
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
