#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/cli/cli_run.h"

namespace tolma::test {

// The coastlines the build fetched; synthesised passes are drawn from them.
inline bool MapDataBuilt() {
  return std::filesystem::exists(std::filesystem::path(CliPath()).parent_path() / "share" /
                                 "tolma" / "world-atlas" / "countries-50m.json");
}

// Why a test that needs them cannot run: a failure under CI, else a skip.
#define TOLMA_NEED_MAP_DATA()                                                                  \
  do {                                                                                         \
    if (!::tolma::test::MapDataBuilt()) {                                                      \
      const char* ci = std::getenv("CI");                                                      \
      if (ci != nullptr && std::string(ci) == "true") FAIL() << "the build holds no map data"; \
      GTEST_SKIP() << "no map data in the build (npm could not fetch world-atlas)";            \
    }                                                                                          \
  } while (false)

}  // namespace tolma::test
