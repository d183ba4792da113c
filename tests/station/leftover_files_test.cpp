// What a killed station leaves under temporary names, as the next start
// finds it: recordings finished and named, half-written pictures removed,
// another running program's files left alone; each told in the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/station/leftover_files.h"
#include "acquisition/wave_header.h"
#include "platform/replacing_file.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

// A process id that no process has: the child that had it has ended.
int64_t EndedProcess() {
  const pid_t child = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it copied from the test program.
  if (child == 0) _exit(0);
  int status = 0;
  // Until it is waited for, an ended child remains as a zombie that still holds its process id,
  // and would look like a running program.
  waitpid(child, &status, 0);
  return child;
}

std::string TemporaryName(const std::string& path, int64_t pid) {
  // WritingNameFor puts this process's own id in the name. Cutting at the last marker and adding
  // the given id makes the file look like another process's, such as 05231430.wav.tolma-4711.part.
  const std::string name = platform::WritingNameFor(path);
  return name.substr(0, name.rfind(".tolma-")) + ".tolma-" + std::to_string(pid) + ".part";
}

std::vector<uint8_t> Recording(uint16_t bytesPerSample, size_t dataBytes) {
  // The header is built for 0 bytes of data although samples follow, so the true length can be had
  // only from the size of the file.
  const acquisition::WaveHeader header = acquisition::BuildWaveHeader(bytesPerSample, 0);
  std::vector<uint8_t> bytes(header.begin(), header.end());
  for (size_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
  return bytes;
}

TEST(Leftovers, RecordingsAreFinishedAndTheRestRemoved) {
  const int64_t ended = EndedProcess();
  struct Case {
    const char* what;
    std::string path;  // the name it was meant to get
    int64_t pid;
    std::vector<uint8_t> bytes;
    std::string line;        // in the station's line
    bool left;               // the temporary file is still there
    int64_t recoveredBytes;  // of data under the name; -1: no file there
  };
  const std::vector<uint8_t> shortHeader(30, 0);
  // With 2 bytes a sample, 1001 bytes hold 500 whole samples, so 1000 are kept and the odd byte is
  // dropped. The 30 bytes of the third case are less than a header, so there is nothing to finish.
  // The last case carries the id of this test, which is running, so its file stays and no line is
  // logged.
  const Case cases[] = {
      {"a 16-bit recording cut mid-sample", "wav/05231430.wav", ended, Recording(2, 1001),
       R"({"event":"recovered","input":"day.wav","outputs":["wav/05231430.wav"],)", false, 1000},
      {"an 8-bit recording in rejected/", "rejected/05231431.wav", ended, Recording(1, 77),
       R"("event":"recovered")", false, 77},
      {"a recording killed before its header", "wav/05231432.wav", ended, shortHeader,
       R"("event":"removed")", false, -1},
      {"a half-written picture",
       "bmp/05231430.bmp",
       ended,
       {'B', 'M', 1, 2},
       R"("why":"a picture left half written")",
       false,
       -1},
      {"a recording of a station that runs", "wav/05231433.wav", getpid(), Recording(2, 10), "",
       true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The distance from the start of the table is the index of the case, which gives each a folder
    // name of its own, from leftovers-0 on.
    test::StationFolder folder(std::string("leftovers-") + std::to_string(&c - cases));
    std::filesystem::create_directory("rejected");
    const std::string temporary = TemporaryName(c.path, c.pid);
    test::WriteBytes(temporary, c.bytes);
    test::Harness h;
    h.program->station.input = "day.wav";
    h.program->station.logPath = "station.log";
    acquisition::FinishLeftovers(*h.program);

    EXPECT_EQ(std::filesystem::exists(temporary), c.left);
    const std::vector<uint8_t> log = test::ReadBytes("station.log");
    const std::string text(log.begin(), log.end());
    if (c.line.empty()) {
      EXPECT_TRUE(text.empty()) << text;
    } else {
      EXPECT_NE(text.find(c.line), std::string::npos) << text;
      EXPECT_NE(text.find(R"("from":")" + temporary + R"(")"), std::string::npos) << text;
    }
    EXPECT_EQ(std::filesystem::exists(c.path), c.recoveredBytes >= 0);
    if (c.recoveredBytes >= 0) {
      // In a WAVE header the size of one sample frame starts at byte 32, low byte first; with one
      // channel that is the bytes per sample. The check for a recovered file comes first, so the
      // 30 byte case is never indexed here.
      EXPECT_TRUE(test::WaveFileComplete(c.path, c.bytes[32]));
      EXPECT_EQ(std::filesystem::file_size(c.path),
                static_cast<uintmax_t>(acquisition::kWaveHeaderBytes + c.recoveredBytes));
    }
    EXPECT_TRUE(h.window.messages.empty());
  }
}

// A file of that name came meanwhile: neither is overwritten.
TEST(Leftovers, ARecordingWhoseNameIsTakenIsLeft) {
  test::StationFolder folder("leftovers-taken");
  const std::string temporary = TemporaryName("wav/05231430.wav", EndedProcess());
  test::WriteBytes(temporary, Recording(2, 20));
  test::WriteBytes("wav/05231430.wav", {1, 2, 3});
  test::Harness h;
  std::vector<std::string> lines;
  // The event is caught through the callback here, where the test above reads it from the log
  // file.
  h.program->stationEvent = [&lines](const std::string& line) { lines.push_back(line); };
  acquisition::FinishLeftovers(*h.program);
  EXPECT_TRUE(std::filesystem::exists(temporary));
  EXPECT_EQ(test::ReadBytes("wav/05231430.wav"), (std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("event":"left")"), std::string::npos) << lines[0];
}

TEST(Leftovers, OnlyTheProgramsOwnTemporaryNamesAreTakenApart) {
  struct Case {
    const char* name;
    std::optional<std::string> path;
    int64_t pid;
  };
  // The last marker counts, so a path may itself contain .tolma- as the second name does. The id
  // must be digits alone and above 0, and some path must stand before the marker; other names are
  // not taken for the program's own.
  const Case cases[] = {
      {"05231430.wav.tolma-4711.part", "05231430.wav", 4711},
      {"a.tolma-b.tolma-12.part", "a.tolma-b", 12},
      {"05231430.wav.tolma-.part", std::nullopt, 0},
      {"05231430.wav.tolma-12x.part", std::nullopt, 0},
      {"05231430.wav.tolma-0.part", std::nullopt, 0},
      {".tolma-12.part", std::nullopt, 0},
      {"05231430.wav.tmp-12", std::nullopt, 0},
      {"notes.part", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<platform::WritingName> w = platform::ParseWritingName(c.name);
    ASSERT_EQ(w.has_value(), c.path.has_value());
    if (!w) continue;
    EXPECT_EQ(w->path, *c.path);
    EXPECT_EQ(w->processId, c.pid);
  }
}

}  // namespace
}  // namespace tolma
