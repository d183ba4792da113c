// Files that appear under their name only when complete.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/decode_harness.h"
#include "support/test_paths.h"

namespace tolma::platform {
namespace {

// Counts the direct entries of a folder, so a temporary file left beside the target shows up as a
// second one.
size_t EntriesIn(const std::filesystem::path& dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(ReplacingFile, OldContentStaysUntilTheNewFileIsClosed) {
  const auto dir = test::TempDir("replacing-file");
  const std::string path = (dir / "p.bmp").string();
  // The unnamed stream closes at the end of the statement, so the old content is on disk before
  // the next step.
  std::ofstream(path) << "old";
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};

  {
    // Leaves the scope without Close, which must drop the five bytes and keep the old file.
    ReplacingFile abandoned(path);
    ASSERT_EQ(abandoned.Create(), 0);
    ASSERT_EQ(abandoned.Write(bytes), 0);
  }
  EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(EntriesIn(dir), 1u) << "an abandoned file leaves nothing behind";

  ReplacingFile file(path);
  ASSERT_EQ(file.Create(), 0);
  ASSERT_EQ(file.Write(bytes), 0);
  // Three bytes are still the old text; the five new ones take over the name at Close.
  EXPECT_EQ(test::ReadBytes(path).size(), 3u);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(test::ReadBytes(path), bytes);
  EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(ReplacingFile, CreateRefusesWhatOpeningForWritingWould) {
  const auto dir = test::TempDir("replacing-file-refused");
  std::ofstream((dir / "plain").string()) << "x";
  struct Case {
    std::string path;
    int code;
  };
  // The parents differ: "missing" does not exist, while "plain" is a file used as a folder. The
  // last path is itself a folder.
  const Case cases[] = {{"", ENOENT},
                        {(dir / "missing" / "p.bmp").string(), ENOENT},
                        {(dir / "plain" / "p.bmp").string(), ENOTDIR},
                        {dir.string(), EISDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ReplacingFile file(c.path);
    EXPECT_EQ(file.Create(), c.code);
    // After a refused Create there is no open file to close.
    EXPECT_EQ(file.Close(), EBADF);
  }
  EXPECT_EQ(EntriesIn(dir), 1u);
}

// A device or a pipe cannot be replaced: it is written in place, and nothing
// is created beside it.
TEST(ReplacingFile, DeviceIsWrittenInPlace) {
  EXPECT_EQ(WritingNameFor("/dev/null"), "/dev/null");
  ReplacingFile file("/dev/null");
  ASSERT_EQ(file.Create(), 0);
  ASSERT_EQ(file.Write(std::vector<uint8_t>{1, 2, 3}), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // On Linux this device opens normally and fails writes with ENOSPC, which gives a full disk on
  // demand.
  ReplacingFile full("/dev/full");
  ASSERT_EQ(full.Create(), 0);
  EXPECT_EQ(full.Write(std::vector<uint8_t>{1}), ENOSPC);
  // Close repeats the write's error, so a caller that looks at Close alone still learns of it.
  EXPECT_EQ(full.Close(), ENOSPC);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "a failed write removes nothing";
}

}  // namespace
}  // namespace tolma::platform
