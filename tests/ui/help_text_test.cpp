// Info > Help and Info > Info: the manual is found before installing, and
// Info names the version and both signals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_paths.h"
#include "ui/help_text.h"

namespace tolma::ui {
namespace {

TEST(HelpText, PointsToTheBuildFoldersManualPageBeforeInstalling) {
  const std::filesystem::path build = test::TempDir("ui-help-build");
  std::filesystem::create_directories(build / "share" / "man" / "man1");
  // Only the page is created, not the program: HelpText gets the path where the program would be
  // and has to find the page from its folder.
  std::ofstream(build / "share" / "man" / "man1" / "tolma.1") << ".TH TOLMA 1\n";
  const std::string beforeInstalling = HelpText(build / "tolma");
  // The full path is needed because man does not search a build folder by itself.
  EXPECT_NE(beforeInstalling.find("man -l " + (build / "share/man/man1/tolma.1").string()),
            std::string::npos)
      << beforeInstalling;
  // This folder has no manual page, so the text must name the plain command instead.
  const std::string installed = HelpText(test::TempDir("ui-help-installed") / "tolma");
  EXPECT_NE(installed.find("man tolma"), std::string::npos) << installed;
  EXPECT_NE(installed.find("Start Processing"), std::string::npos) << "the summary comes first";
}

TEST(HelpText, InfoNamesTheVersionAndBothSignals) {
  const std::string info = InfoText();
  // TOLMA_VERSION is joined to the text before it at compile time, so it must be defined as a
  // string literal.
  for (const char* part : {"Tolma " TOLMA_VERSION, "APT", "weather fax"}) {
    EXPECT_NE(info.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace tolma::ui
