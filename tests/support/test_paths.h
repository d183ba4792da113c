#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolma::test {

// ../shared beside the project: golden decodes and real recordings. Absent on
// a developer's own machine, where tests that need it skip with a message;
// CI always has it, so there a missing file fails the test (TOLMA_NEED_SHARED).
std::filesystem::path SharedDir();
// CI=true in the environment.
bool UnderCi();
// A fresh folder for one test's files.
std::filesystem::path TempDir(const std::string& name);
std::string CliPath();
// The files of a folder, by name, sorted; none when it does not exist.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

}  // namespace tolma::test

// In a test body or SetUp: skips the test where `relative` (a path under
// ../shared) is absent, or fails it under CI.
#define TOLMA_NEED_SHARED(relative)                                                           \
  do {                                                                                        \
    const std::filesystem::path needed = ::tolma::test::SharedDir() / (relative);             \
    if (!std::filesystem::exists(needed)) {                                                   \
      if (::tolma::test::UnderCi()) FAIL() << needed.string() << " is absent, and CI has it"; \
      GTEST_SKIP() << needed.string() << " is absent: nothing to compare";                    \
    }                                                                                         \
  } while (false)
