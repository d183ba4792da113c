// Registration in the desktop menu, into XDG folders of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/headless/headless_window.h"
#include "registration/desktop_entries.h"
#include "registration/desktop_registration.h"
#include "resources/string_table.h"
#include "support/test_paths.h"

namespace tolma::registration {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing entry shows up as a failed
// search in the test.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// desktop-file-validate's verdict on a file, or nothing when it is not installed.
std::optional<std::pair<int, std::string>> Validate(const fs::path& file) {
  // The shell's own lookup decides whether the tool exists, so its absence is told apart from a
  // file it rejects.
  if (std::system("command -v desktop-file-validate > /dev/null 2>&1") != 0) return std::nullopt;
  const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose gives the wait status, which is zero only when the validator exited with 0. Its error
  // output was merged into the pipe, so a failing test can print the reason.
  return std::pair{::pclose(pipe), output};
}

// A machine without the validator prints a note and passes, so these checks add to the text
// comparisons in the tests and do not replace them.
void ExpectValid(const fs::path& file) {
  const auto verdict = Validate(file);
  if (!verdict) {
    std::printf("desktop-file-validate is not installed (desktop-file-utils): %s not checked\n",
                file.c_str());
    return;
  }
  EXPECT_EQ(verdict->first, 0) << file << ":\n" << verdict->second;
}

// Points the XDG folders at a private directory for the length of a test, so registration does not
// touch the user's own menu.
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs them side by side.
    dir_ = test::TempDir(std::string("registration-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Variables that were not set are not recorded. TearDown therefore unsets all three first and
    // then puts back the recorded ones, which restores "unset" as well as a value.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
    }
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    // One test takes write permission away from this folder, and without it the contents could not
    // be deleted. The error code keeps a folder that was never made from throwing.
    fs::permissions(dir_ / "data", fs::perms::owner_all, fs::perm_options::add, ec_);
    fs::remove_all(dir_, ec_);
  }

  fs::path Entry() const { return dir_ / "data/applications/tolma.desktop"; }
  fs::path Directory() const { return dir_ / "data/desktop-directories/wetter.directory"; }
  fs::path Menu() const { return dir_ / "config/menus/applications-merged/tolma-wetter.menu"; }

  fs::path dir_;
  std::vector<std::pair<std::string, std::string>> saved_;
  std::error_code ec_;
  platform::headless::HeadlessWindow window_;
};

TEST_F(RegistrationTest, RegistersAndReplacesItsEntry) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first registration" : "again, over the first");
    // Plants an outdated entry before the second run. The later search for "Stale" shows that
    // registering replaces the file rather than keeping or extending it.
    if (run == 1) std::ofstream(Entry()) << "[Desktop Entry]\nName=Stale\n";
    window_.messages.clear();
    EXPECT_EQ(RegisterWithProgramManager(window_), 0);
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].text, resources::LoadString(43));
    EXPECT_EQ(window_.messages[0].caption, std::optional<std::string>("Tolma"));
    EXPECT_EQ(window_.messages[0].icon, platform::MessageIcon::None);

    const std::string entry = Read(Entry());
    // The link names the running executable, here the test program itself, and that is the command
    // the entry has to start.
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    // The newlines on both sides make the match cover a whole line, so extra text after the
    // command would fail.
    EXPECT_NE(entry.find("\nExec=" + ExecArgument(exe) + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nPath=" + fs::current_path().string() + "\n"), std::string::npos);
    EXPECT_NE(entry.find("X-Wetter;"), std::string::npos);
    EXPECT_EQ(entry.find("Stale"), std::string::npos);
    EXPECT_NE(Read(Directory()).find("\nName=Wetter\n"), std::string::npos);
    EXPECT_NE(Read(Menu()).find("<Name>Wetter</Name>"), std::string::npos);
    // rfind limited to position 0 asks whether the text starts with "<svg".
    EXPECT_EQ(Read(dir_ / "data/applications/tolma.svg").rfind("<svg", 0), 0u);
    ExpectValid(Entry());
    ExpectValid(Directory());
  }
  // Nothing but the entries themselves is left in the folders.
  int files = 0;
  // The four are the application entry, its icon, the directory entry and the menu file. A
  // temporary file left behind by either run would raise the count.
  for (const auto& f : fs::recursive_directory_iterator(dir_)) files += f.is_regular_file();
  EXPECT_EQ(files, 4);
}

// Two layers of escaping add up. Inside the quotes a reserved character gets a backslash, and the
// entry's string format then doubles each backslash: a quote ends up behind two, and a single
// backslash becomes four. A percent sign is doubled because a single one starts a field code.
TEST_F(RegistrationTest, ExecQuotesReservedCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/tolma", R"("/usr/bin/tolma")"},
      {"/opt/my programs/tolma", R"("/opt/my programs/tolma")"},
      {"/opt/a\"b`c$d/tolma", R"("/opt/a\\"b\\`c\\$d/tolma")"},
      {"/opt/a\\b/tolma", R"("/opt/a\\\\b/tolma")"},
      {"/opt/100%/tolma", R"("/opt/100%%/tolma")"},
  };
  for (const auto& [path, exec] : cases) {
    EXPECT_EQ(ExecArgument(path), exec) << path;
    // The validator reads the quoting back the same way.
    const fs::path file = dir_ / "odd.desktop";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the validator reads it.
    std::ofstream(file) << ApplicationEntryText({path, "/opt/tolma.svg", "/opt/my folder"});
    ExpectValid(file);
  }
}

TEST_F(RegistrationTest, FolderThatCannotBeWrittenShowsString44) {
  fs::create_directories(dir_ / "data");
  // Without write permission the applications folder cannot be created inside.
  fs::permissions(dir_ / "data", fs::perms::owner_read | fs::perms::owner_exec);
  if (::access((dir_ / "data").c_str(), W_OK) == 0) {
    // A privileged user writes anywhere; a file where the folder belongs still stops it.
    std::ofstream(dir_ / "data/applications") << "not a folder";
  }
  // The return value tells only that registration was attempted. The failure itself is seen in the
  // two messages, first the path concerned and then string 44.
  EXPECT_EQ(RegisterWithProgramManager(window_), 0) << "the attempt was made";
  ASSERT_EQ(window_.messages.size(), 2u);
  EXPECT_NE(window_.messages[0].text.find("/data/applications"), std::string::npos)
      << window_.messages[0].text;
  EXPECT_EQ(window_.messages[1].text, resources::LoadString(44));
  EXPECT_EQ(window_.messages[1].caption, std::nullopt);
  EXPECT_EQ(window_.messages[1].icon, platform::MessageIcon::None);
  EXPECT_EQ(window_.messages[1].buttons, platform::MessageButtons::Ok);
}

TEST_F(RegistrationTest, WithoutAHomeFolderNothingIsAttempted) {
  // With HOME gone as well there is no default to fall back on when the relative path is ignored.
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) ::unsetenv(name);
  ::setenv("XDG_DATA_HOME", "relative/data", 1);  // only absolute paths count
  EXPECT_NE(RegisterWithProgramManager(window_), 0);
  ASSERT_EQ(window_.messages.size(), 1u);
  // A relative path taken at its word would have created this folder under the current one.
  EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
}  // namespace tolma::registration
