// Where decode takes its configuration from: --config, else tolma.dat in the
// current folder, else the built-in defaults, and --preset only from a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"

namespace tolma {
namespace {

const std::filesystem::path kExample = std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat";

TEST(CliConfiguration, PresetsComeFromTheGivenOrTheFoundFile) {
  // Unreadable is a folder with the name tolma.dat: it is found but cannot be read as a file,
  // which must be an error and not a fall back to the defaults.
  enum class Folder { Empty, Example, Unreadable };  // what tolma.dat in the folder is
  struct Case {
    const char* name;
    Folder folder;
    const char* args;
    int exitCode;
    const char* says;  // in the one line of a refusal
  };
  // Quoted because the command goes through a shell and the source path may contain spaces.
  const std::string example = "'" + kExample.string() + "'";
  // The order of the options counts: a --preset before --config is refused with advice of its own.
  // An unreadable tolma.dat does no harm when --config names another file, but fails the decode
  // when nothing else is given.
  const Case cases[] = {
      {"no file at all", Folder::Empty, "--preset FAX120", 2, "needs the presets of a"},
      {"number without a file", Folder::Empty, "--preset 0", 2, "needs the presets of a"},
      {"preset before the file", Folder::Empty, "--preset APT --config x.dat", 2,
       "give --config FILE before it"},
      {"found in the folder", Folder::Example, "--preset APT-2080", 0, ""},
      {"given", Folder::Empty, "--config EXAMPLE --preset APT-2080", 0, ""},
      {"given wins over found", Folder::Unreadable, "--config EXAMPLE --preset APT-2080", 0, ""},
      {"found is read", Folder::Unreadable, "", 2, "cannot read the configuration file tolma.dat"},
      {"defaults without a file", Folder::Empty, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::CliFolder f("cli-config");
    test::WriteBytes(f.dir / "apt.wav", test::AptRecording(8));
    if (c.folder == Folder::Example) std::filesystem::copy_file(kExample, f.dir / "tolma.dat");
    if (c.folder == Folder::Unreadable) std::filesystem::create_directory(f.dir / "tolma.dat");
    std::string args = c.args;
    // EXAMPLE stands for the quoted path, which is not known when the table is written; 7 is the
    // length of that word.
    if (const size_t at = args.find("EXAMPLE"); at != std::string::npos)
      args.replace(at, 7, example);
    // Taken before the run so that a refusal can be shown to leave no new file, not even a partial
    // picture.
    const auto before = f.Files();
    const test::CliResult r = f.Run("decode apt.wav -o out.bmp --quiet " + args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(r.ErrLines(), 1) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_EQ(f.Files(), before);
      continue;
    }
    const test::Bmp bmp{test::ReadBytes((f.dir / "out.bmp").string())};
    // The width tells which configuration was used: 1000 from the built-in defaults, 2080 from the
    // preset.
    EXPECT_EQ(bmp.Width(), std::string(c.args).empty() ? 1000 : 2080);
  }
}

}  // namespace
}  // namespace tolma
