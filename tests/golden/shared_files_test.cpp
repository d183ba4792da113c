// Under CI the shared recordings must be there: a missing one fails, it
// never passes as a skip.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/test_paths.h"

namespace tolma {
namespace {

void NeedAbsentFile() {
  TOLMA_NEED_SHARED("no-such-folder/no-such-file");
}

TEST(SharedFiles, AnAbsentFileFailsUnderCi) {
  const char* before = std::getenv("CI");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  setenv("CI", "true", 1);
  EXPECT_FATAL_FAILURE(NeedAbsentFile(), "is absent, and CI has it");
  if (saved)
    setenv("CI", saved->c_str(), 1);
  else
    unsetenv("CI");
}

}  // namespace
}  // namespace tolma
