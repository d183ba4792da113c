#include "ui/example_configuration.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_paths.h"

namespace tolma::ui {
namespace {

namespace fs = std::filesystem;

// The example is found from the executable, installed or in the build folder.
TEST(ExampleConfiguration, IsFoundBesideTheProgram) {
  const fs::path top = test::TempDir("ui-example-layouts");
  struct Case {
    const char* program;
    const char* example;  // nothing: no example
  };
  const Case cases[] = {
      {"usr/bin/tolma", "usr/share/tolma/tolma.dat"},
      {"build/release/tolma", "build/release/share/tolma/tolma.dat"},
      {"opt/bin/tolma", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    fs::create_directories((top / c.program).parent_path());
    std::ofstream(top / c.program) << "program";
    if (c.example != nullptr) {
      fs::create_directories((top / c.example).parent_path());
      std::ofstream(top / c.example) << "1\r\n";
    }
    const fs::path found = ExampleConfigurationFor(top / c.program);
    EXPECT_EQ(found, c.example != nullptr ? top / c.example : fs::path());
  }
  EXPECT_EQ(ExampleConfigurationFor(fs::path()), fs::path()) << "no program path, no example";
  // A folder of that name is no configuration.
  fs::create_directories(top / "dir/bin");
  fs::create_directories(top / "dir/share/tolma/tolma.dat");
  EXPECT_EQ(ExampleConfigurationFor(top / "dir/bin/tolma"), fs::path());
}

}  // namespace
}  // namespace tolma::ui
