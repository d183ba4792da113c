// tolma-cli standby as a headless station runs it: a replayed recording
// saved pass by pass, the end by SIGTERM, and the errors a script sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/wave_fixture.h"
#include "cli/exit_codes.h"
#include "cli_run.h"

namespace tolma {
namespace {

using namespace std::chrono_literals;

constexpr uint64_t kSeed = 5;
// The example tolma.dat with the stand-by tuned to the short synthesised passes.
const std::string kStandBySettings = "--config " + test::ExampleConfiguration() +
                                     " --set subcarrierStartCount=2 --set subcarrierHoldCount=5 "
                                     "--set subcarrierStartLevel=1.0";

// The whole number after "key": in a JSON line; -1 when there is none.
int64_t NumberAfter(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  const char* digits = json.c_str() + at + key.size() + 3;
  return std::isdigit(static_cast<unsigned char>(*digits)) ? std::strtoll(digits, nullptr, 10) : -1;
}

TEST(CliStandBy, TwoPassesSaveTwoPicturesEachTheDecodeOfItsAudio) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  const test::CliFolder f("cli-standby-two");
  const std::string input = (f.io / "two.wav").string();
  test::WriteWave(input, test::TwoPasses(24, kSeed));
  const std::string log = (f.io / "station.log").string();
  const test::CliResult r = f.Run("standby --input '" + input + "' " + kStandBySettings +
                                  " --min-lines 5 --save-bitmap --save-wave --log '" + log + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
  EXPECT_TRUE(r.out.empty()) << "the lines go to standard output only with --json";
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"bmp", "wav"}));
  const std::vector<std::string> stamps = test::Stamps(f, "bmp");
  ASSERT_EQ(stamps.size(), 2u);
  EXPECT_EQ(test::Stamps(f, "wav"), stamps);
  const std::vector<uint8_t> logBytes = test::ReadBytes(log);
  const std::string lines(logBytes.begin(), logBytes.end());
  for (const std::string& stamp : stamps) {
    SCOPED_TRACE(stamp);
    const size_t at =
        lines.find(R"("outputs":["bmp/)" + stamp + R"(.bmp","wav/)" + stamp + R"(.wav"])");
    ASSERT_NE(at, std::string::npos) << lines;
    const std::string line = lines.substr(at, lines.find('\n', at) - at);
    const std::filesystem::path wav = f.dir / "wav" / (stamp + ".wav");
    EXPECT_TRUE(test::WaveFileComplete(wav, 2));
    const std::string decoded = (f.io / (stamp + ".bmp")).string();
    const test::CliResult d =
        f.Run("decode '" + wav.string() + "' -o '" + decoded + "' " + kStandBySettings + " --json");
    ASSERT_EQ(d.exitCode, 0) << d.err;
    EXPECT_EQ(test::ReadBytes((f.dir / "bmp" / (stamp + ".bmp")).string()),
              test::ReadBytes(decoded));
    // The station found the first line sync where the decode of its
    // recording does, counted from the start of the day.
    EXPECT_EQ(NumberAfter(line, "firstSyncSample"),
              NumberAfter(line, "startSample") + NumberAfter(d.out, "firstSyncSample"))
        << line << "\n"
        << d.out;
  }
}

// The input opened once: a FIFO and a pipe through /dev/stdin replay the
// recording as the file does, header and all.
TEST(CliStandBy, FifoAndPipeGiveThePicturesOfTheFile) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  const test::CliFolder source("cli-standby-source");
  const std::string file = (source.io / "two.wav").string();
  test::WriteWave(file, test::TwoPasses(24, kSeed));
  const std::string fifo = (source.io / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string options = " " + kStandBySettings + " --min-lines 5 --save-bitmap";
  struct Way {
    const char* name;
    std::string before;  // what feeds the input, in the shell
    std::string input;
  };
  const Way ways[] = {{"file", "", file},
                      {"fifo", "(cat '" + file + "' >'" + fifo + "' &); ", fifo},
                      {"pipe", "cat '" + file + "' | ", "/dev/stdin"}};
  std::vector<std::vector<uint8_t>> first;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const test::CliFolder f(std::string("cli-standby-") + way.name);
    const std::string command = "cd '" + f.dir.string() + "' && " + way.before + "'" +
                                test::CliPath() + "' standby --input '" + way.input + "'" +
                                options + " 2>'" + (f.io / "err").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::vector<uint8_t>> pictures;
    for (const std::string& stamp : test::Stamps(f, "bmp")) {
      pictures.push_back(test::ReadBytes((f.dir / "bmp" / (stamp + ".bmp")).string()));
    }
    ASSERT_EQ(pictures.size(), 2u);
    if (first.empty()) first = pictures;
    EXPECT_EQ(pictures, first);
  }
}

// Starts tolma-cli in `dir` with its output in `io`; returns its PID. With a
// limit, no file it writes may grow past that many bytes: a write beyond
// fails as on a full disk.
pid_t Spawn(const test::CliFolder& f, const std::vector<std::string>& args,
            rlim_t fileSizeLimit = RLIM_INFINITY) {
  std::vector<char*> argv;
  const std::string cli = test::CliPath();
  argv.push_back(const_cast<char*>(cli.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string out = (f.io / "out").string();
  const std::string err = (f.io / "err").string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || chdir(f.dir.c_str()) != 0) _exit(127);
    const rlimit limit{fileSizeLimit, fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    signal(SIGXFSZ, SIG_IGN);
    dup2(o, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The exit status, or nothing when it has not ended within `patience`.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

// A minute of one pass paced as a sound card: SIGTERM while the picture
// runs stops the station as Stop would, and the WAV file is finished.
TEST(CliStandBy, SigtermFinishesThePictureAndItsWave) {
  const test::CliFolder f("cli-standby-sigterm");
  const std::string input = (f.io / "long.wav").string();
  test::WriteWave(input, test::AptPass(120));
  const pid_t pid =
      Spawn(f, {"standby", "--input", input, "--realtime", "--config",
                std::string(TOLMA_SOURCE_DIR) + "/tolma.dat", "--set", "subcarrierStartCount=0",
                "--set", "subcarrierHoldCount=5", "--save-wave"});
  ASSERT_GT(pid, 0);

  // At least a second, and until the picture's WAV file, still under its
  // temporary name, holds eight seconds of audio: its first lines are decoded
  // by then, so the start is a picture's and is kept.
  std::this_thread::sleep_for(1s);
  std::filesystem::path wav;
  for (int i = 0; i < 600 && wav.empty(); ++i) {
    for (const std::string& name : test::FilesIn(f.dir / "wav")) {
      const auto path = f.dir / "wav" / name;
      const size_t temporary = name.find(".tolma-");
      if (temporary != std::string::npos &&
          std::filesystem::file_size(path) > acquisition::kWaveHeaderBytes + 8 * 2 * 11025) {
        wav = f.dir / "wav" / name.substr(0, temporary);
      }
    }
    if (wav.empty()) std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const std::optional<int> status = WaitFor(pid, 15s);
  if (!status) kill(pid, SIGKILL);
  ASSERT_TRUE(status.has_value()) << "tolma-cli did not end after SIGTERM";
  ASSERT_FALSE(wav.empty()) << "no picture was started";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_TRUE(test::WaveFileComplete(wav, 2));
  EXPECT_GT(std::filesystem::file_size(wav), size_t{acquisition::kWaveHeaderBytes});
  EXPECT_EQ(test::FilesIn(f.dir / "wav").size(), 1u);
}

// SIGKILL while a picture is recorded leaves its files under temporary
// names; the next start in the same folders finishes the recording, removes
// the rest, says so in its log, and no temporary file is left.
TEST(CliStandBy, TheStartAfterAKillFinishesWhatTheKilledRunLeft) {
  const test::CliFolder f("cli-standby-kill");
  const std::string input = (f.io / "long.wav").string();
  test::WriteWave(input, test::AptPass(120));
  const std::string config = std::string(TOLMA_SOURCE_DIR) + "/tolma.dat";
  const pid_t pid = Spawn(f, {"standby", "--input", input, "--realtime", "--config", config,
                              "--set", "subcarrierStartCount=0", "--set", "subcarrierHoldCount=5",
                              "--save-wave", "--save-bitmap"});
  ASSERT_GT(pid, 0);
  // Killed once the recording holds three seconds.
  std::string temporary;
  for (int i = 0; i < 600 && temporary.empty(); ++i) {
    for (const std::string& name : test::FilesIn(f.dir / "wav")) {
      if (name.find(".tolma-") != std::string::npos &&
          std::filesystem::file_size(f.dir / "wav" / name) >
              acquisition::kWaveHeaderBytes + 3 * 2 * 11025) {
        temporary = name;
      }
    }
    if (temporary.empty()) std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(WaitFor(pid, 15s).has_value());
  ASSERT_FALSE(temporary.empty()) << "no picture was started";
  const std::string wav = "wav/" + temporary.substr(0, temporary.find(".tolma-"));

  const std::string quiet = (f.io / "quiet.wav").string();
  test::WriteWave(quiet, test::Noise(1, kSeed));
  const std::string log = (f.io / "station.log").string();
  const test::CliResult r = f.Run("standby --input '" + quiet + "' --config '" + config +
                                  "' --save-wave --save-bitmap --log '" + log + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* folder : {"wav", "bmp"}) {
    for (const std::string& name : test::FilesIn(f.dir / folder)) {
      EXPECT_EQ(name.find(".tolma-"), std::string::npos) << folder << "/" << name;
    }
  }
  EXPECT_TRUE(test::WaveFileComplete(f.dir / wav, 2));
  EXPECT_GT(std::filesystem::file_size(f.dir / wav), 3u * 2 * 11025);
  const std::vector<uint8_t> logBytes = test::ReadBytes(log);
  const std::string lines(logBytes.begin(), logBytes.end());
  EXPECT_NE(lines.find(R"("event":"recovered","input":")" + quiet + R"(","outputs":[")" + wav +
                       R"("],"from":"wav/)" + temporary + R"(")"),
            std::string::npos)
      << lines;
  EXPECT_NE(r.err.find("Recovered " + wav + ", cut short by an earlier run"), std::string::npos)
      << r.err;
}

// A file that cannot grow (a full disk as RLIMIT_FSIZE gives it) while a
// picture is recorded: that picture is told as failed with the reason, its
// recording finished with the bytes it took, and the station goes on to save
// the next one; the exit code tells that something failed.
TEST(CliStandBy, FullDiskFailsOnePictureAndTheStationGoesOn) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  const test::CliFolder f("cli-standby-full");
  std::vector<float> day = test::Noise(3, kSeed);
  test::Append(day, test::AptPass(20));
  test::Append(day, test::Noise(8, kSeed + 1));
  test::Append(day, test::AptPass(60));
  test::Append(day, test::Noise(8, kSeed + 2));
  test::Append(day, test::AptPass(20));
  test::Append(day, test::Noise(8, kSeed + 3));
  const std::string input = (f.io / "day.wav").string();
  test::WriteWave(input, day);
  // Without --config: the station reads the tolma.dat of its folder.
  std::filesystem::copy_file(std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat",
                             f.dir / "tolma.dat");
  std::vector<std::string> args = {"standby", "--input", input};
  for (const char* a :
       {"--set", "subcarrierStartCount=2", "--set", "subcarrierHoldCount=5", "--set",
        "subcarrierStartLevel=1.0", "--min-lines", "5", "--json", "--save-bitmap", "--save-wave"}) {
    args.emplace_back(a);
  }
  // Files may grow to 400 KiB: the recordings of the short passes fit, the
  // long one's does not.
  const pid_t pid = Spawn(f, args, 400 * 1024);
  ASSERT_GT(pid, 0);
  const std::optional<int> status = WaitFor(pid, 60s);
  if (!status) kill(pid, SIGKILL);
  ASSERT_TRUE(status.has_value()) << "tolma-cli did not end";
  const std::vector<uint8_t> errBytes = test::ReadBytes((f.io / "err").string());
  const std::string err(errBytes.begin(), errBytes.end());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), cli::kExitOutput) << err;
  EXPECT_NE(err.find("output failed: File too large"), std::string::npos) << err;
  const std::vector<uint8_t> outBytes = test::ReadBytes((f.io / "out").string());
  const std::string out(outBytes.begin(), outBytes.end());
  std::vector<std::string> lines;
  for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
    lines.push_back(out.substr(at, out.find('\n', at) - at));
  }
  ASSERT_EQ(lines.size(), 3u) << out;
  EXPECT_NE(lines[0].find(R"("end":"signal-lost")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(R"("end":"output-failed")"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(R"("why":"File too large")"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(R"("end":"signal-lost")"), std::string::npos) << lines[2];

  const std::vector<std::string> stamps = test::Stamps(f, "wav");
  ASSERT_EQ(stamps.size(), 3u);
  EXPECT_EQ(test::Stamps(f, "bmp"), stamps);
  EXPECT_NE(lines[1].find(R"("failed":["wav/)" + stamps[1] + R"(.wav"])"), std::string::npos)
      << lines[1];
  for (const std::string& stamp : stamps) {
    EXPECT_TRUE(test::WaveFileComplete(f.dir / "wav" / (stamp + ".wav"), 2)) << stamp;
    const test::Bmp bmp{test::ReadBytes((f.dir / "bmp" / (stamp + ".bmp")).string())};
    EXPECT_TRUE(bmp.Consistent()) << stamp;
    EXPECT_GE(bmp.Height(), 15) << stamp;
  }
}

TEST(CliStandBy, ErrorsExitWithTheirCodes) {
  const test::CliFolder f("cli-standby-errors");
  const std::string eightBit = (f.io / "eight.wav").string();
  test::WriteWave(eightBit, test::Noise(1, kSeed), 8);
  // The same samples said to be 22050 Hz.
  std::vector<uint8_t> bytes = test::ReadBytes(eightBit);
  bytes[24] = 0x22, bytes[25] = 0x56;
  const std::string otherRate = (f.io / "fast.wav").string();
  test::WriteBytes(otherRate, bytes);
  const std::string cut = (f.io / "cut.wav").string();
  test::WriteBytes(cut, {bytes.begin(), bytes.begin() + 30});
  // 8-bit samples, though the configuration says 16, whose data ends early.
  const std::vector<uint8_t> eightBitBytes = test::ReadBytes(eightBit);
  const std::string shortData = (f.io / "short.wav").string();
  test::WriteBytes(shortData, {eightBitBytes.begin(), eightBitBytes.begin() + 5044});
  const std::string config = " --config " + test::ExampleConfiguration();
  // A refused input leaves no folder behind either.
  const std::string saving = config + " --save-bitmap --save-wave";
  struct Case {
    std::string args;
    int exitCode;
    std::string inError;
    // Plain files in the working folder before the run; nothing else is
    // there after it.
    std::vector<std::string> files = {};
  };
  const std::string missing = (f.io / "missing.wav").string();
  const Case cases[] = {
      {"standby", 2, "give either --device or --input"},
      {"standby --input '" + missing + "' --device default", 2, "give either"},
      {"standby --input '" + missing + "' --frob", 2, "unknown option --frob"},
      {"standby --input '" + missing + "' --set noSuchName=1", 2, "noSuchName"},
      {"standby --input '" + eightBit + "'", 2, "needs a tolma.dat for its start and hold counts"},
      {"standby --input '" + missing + "'" + saving, 3, missing + ": No such file or directory"},
      {"standby --input '" + f.io.string() + "'" + saving, 3, f.io.string() + ": Is a directory"},
      {"standby --input '" + otherRate + "'" + saving, 3, "22050 Hz, 1 channel, 8-bit"},
      {"standby --input '" + cut + "'" + saving, 3, "shorter than a 44-byte WAV header"},
      {"standby --input '" + shortData + "'" + config, 0,
       "the data ends 6025 bytes before its header says; replaying what is there"},
      {"standby --device no-such-card" + saving, 3, "\"no-such-card\" cannot be opened"},
      // What the station must write is tried before any audio is read.
      {"standby --input '" + eightBit + "' --log /missing/dir/st.jsonl" + saving, 4,
       "cannot write the station log /missing/dir/st.jsonl: No such file or directory"},
      {"standby --input '" + eightBit + "' --log '" + f.io.string() + "'" + saving, 4,
       "cannot write the station log " + f.io.string() + ": Is a directory"},
      {"standby --input '" + eightBit + "'" + saving,
       4,
       "cannot write bmp/: Not a directory",
       {"bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    for (const std::string& name : c.files) test::WriteBytes((f.dir / name).string(), {1});
    const test::CliResult r = f.Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
    // A refused start is one line (usage errors add where the help is).
    if (c.exitCode >= 3 || c.inError.find("tolma.dat") != std::string::npos) {
      EXPECT_EQ(r.ErrLines(), 1) << r.err;
    }
    EXPECT_EQ(f.Files(), c.files);
    for (const std::string& name : c.files) std::filesystem::remove(f.dir / name);
  }
}

}  // namespace
}  // namespace tolma
