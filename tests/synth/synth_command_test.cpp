/*
 * Runs the synth command in this process through RunSynth and checks its exit code, its captured
 * output and the files it writes. The tests of the signal fill the library's option structs by
 * hand, synthesise the same recording and compare the files byte for byte, so an option that is
 * parsed but not passed on shows up as different bytes. The other tests look at exit codes, error
 * texts and the help. Files go into the fixture's folder, and the paths in it become words of the
 * command line.
 */
#include "cli/synth_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_paths.h"
#include "synth/apt_signal.h"
#include "synth/pgm_file.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"

namespace tolma::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // What RunSynth returned. The tests below expect 0 for success, 2 for wrong usage or a picture
  // that cannot be decoded, 3 for a picture file that is absent and 4 for output that cannot be
  // written.
  int code = 0;
  std::string out;
  std::string err;
};

// Runs "synth" with the words of args.
Outcome Synth(const std::string& args) {
  // The first word stands where a program has its name, so the options start at index 1. The rest
  // is split at white space without any quoting, so a path with a space in it would arrive as two
  // arguments.
  std::vector<std::string> words = {"synth"};
  std::istringstream in(args);
  for (std::string w; in >> w;) words.push_back(w);
  // The pointers lead into the strings of words, so that vector must be complete first: one more
  // push_back could move the strings and leave earlier pointers dangling.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  // GoogleTest allows one open capture for each stream. Both are ended below before the function
  // returns, so the next call can start its own and failure messages of the tests reach the
  // terminal.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome o;
  o.code = RunSynth(static_cast<int>(argv.size()), argv.data());
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

// Reads the raw bytes, white space included. A file that cannot be opened gives an empty vector,
// which then differs from any encoded recording it is compared with.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SynthCommand : public testing::Test {
 protected:
  // One folder a test, as ctest may run them side by side.
  fs::path dir_ = test::TempDir(std::string("synth-") +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

// Fields not set here keep the library's defaults, so the comparison also fails if the command's
// own default for an option drifts away from the library's.
TEST_F(SynthCommand, WritesWhatTheLibraryMakes) {
  const Outcome o = Synth("apt --bits 8 --lines 5 --snr 20 --seed 9 --chb invert --lead 0.5 -o " +
                          Path("a.wav") + " --truth " + Path("a.pgm"));
  ASSERT_EQ(o.code, 0) << o.err;
  synth::AptOptions apt;
  apt.lines = 5;
  apt.snrDb = 20;
  apt.seed = 9;
  apt.channelB = synth::ChannelB::Invert;
  apt.leadSeconds = 0.5;
  const synth::Recording r = synth::SynthesiseApt(apt);
  // The sample size is an argument of EncodeWave and not a field of AptOptions, so the 8 of --bits
  // is repeated here.
  EXPECT_EQ(ReadBytes(Path("a.wav")), *synth::EncodeWave(r.samples, 8));
  EXPECT_EQ(ReadBytes(Path("a.pgm")), synth::EncodePgm(r.truth));

  ASSERT_EQ(Synth("wefax --lines 3 --ioc 288 --lpm 60 --phasing-lines 2 --start-seconds 1 "
                  "--stop-seconds 1 --tail 0.5 --pattern ramp --phasing bw --line-mark bw "
                  "--deviation 425 -o " +
                  Path("w.wav"))
                .code,
            0);
  synth::WefaxOptions wefax;
  wefax.lines = 3;
  wefax.ioc = 288;
  wefax.lpm = 60;
  wefax.phasingLines = 2;
  wefax.startSeconds = 1;
  wefax.stopSeconds = 1;
  wefax.tailSeconds = 0.5;
  wefax.pattern = synth::Pattern::Ramp;
  wefax.phasing = synth::WefaxPhasing::Bw;
  wefax.lineMark = synth::WefaxLineMark::Bw;
  wefax.deviationHz = 425;
  // The command line above has no --bits, so this also pins 16 as the default sample size.
  EXPECT_EQ(ReadBytes(Path("w.wav")),
            *synth::EncodeWave(synth::SynthesiseWefax(wefax).samples, 16));
}

TEST_F(SynthCommand, HfChannelOptionsReachTheLibrary) {
  ASSERT_EQ(Synth("wefax --lines 4 --seed 3 --hf-doppler-hz 0.7 --hf-channel poor --snr-band 6 "
                  "--hf-offset-hz -40 --hf-path2-db -3 --crashes-per-minute 30 --crash-db 25 "
                  "--carrier-hz 1234 --carrier-db -20 -o " +
                  Path("hf.wav"))
                .code,
            0);
  synth::WefaxOptions o;
  o.lines = 4;
  o.seed = 3;
  // The condition goes in first because it fills o.hf, and the named values are laid over it. On
  // the command line --hf-doppler-hz stands before --hf-channel, so applying the options simply in
  // the order read would lose the 0.7.
  synth::ApplyHfCondition(synth::HfCondition::Poor, o.hf);
  o.hf.dopplerSpreadHz = 0.7;  // named values win over the condition's, in any order
  o.hf.snrBandDb = 6;
  o.hf.offsetHz = -40;
  o.hf.secondPathDb = -3;
  o.hf.crashesPerMinute = 30;
  o.hf.crashDb = 25;
  o.hf.carrierHz = 1234;
  o.hf.carrierDb = -20;
  EXPECT_EQ(ReadBytes(Path("hf.wav")), *synth::EncodeWave(synth::SynthesiseWefax(o).samples, 16));

  // --snr-band alone adds noise and nothing else; any other option passes the receiver.
  ASSERT_EQ(Synth("apt --lines 2 --snr-band 10 -o " + Path("band.wav")).code, 0);
  ASSERT_EQ(Synth("apt --lines 2 --hf-offset-hz 10 -o " + Path("offset.wav")).code, 0);
  synth::AptOptions apt;
  apt.lines = 2;
  apt.hf.snrBandDb = 10;
  EXPECT_EQ(ReadBytes(Path("band.wav")), *synth::EncodeWave(synth::SynthesiseApt(apt).samples, 16));
  // Clears the band noise of the first comparison, so that the second one has the offset alone.
  apt.hf = {};
  apt.hf.receiver = true;
  apt.hf.offsetHz = 10;
  EXPECT_EQ(ReadBytes(Path("offset.wav")),
            *synth::EncodeWave(synth::SynthesiseApt(apt).samples, 16));
}

// The three command lines differ in the output path and the seed alone. The seed also follows -o
// here, so options after the output path must still count.
TEST_F(SynthCommand, SameSeedSameBytesOtherSeedOtherNoise) {
  const std::string common = "apt --lines 4 --snr 15 --ppm 80 -o ";
  ASSERT_EQ(Synth(common + Path("1.wav") + " --seed 5").code, 0);
  ASSERT_EQ(Synth(common + Path("2.wav") + " --seed 5").code, 0);
  ASSERT_EQ(Synth(common + Path("3.wav") + " --seed 6").code, 0);
  EXPECT_EQ(ReadBytes(Path("1.wav")), ReadBytes(Path("2.wav")));
  // The equality above would hold as well if the seed were read and ignored; this line rules that
  // out.
  EXPECT_NE(ReadBytes(Path("1.wav")), ReadBytes(Path("3.wav")));
}

TEST_F(SynthCommand, PictureGivesChannelAAndTheLineCount) {
  // Three columns and seven rows: columns 0 and 1 stay black and column 2 rises by 30 a row, up to
  // 180, which still fits a byte.
  synth::GreyPicture p = synth::GreyPicture::Filled(3, 7, 0);
  for (int y = 0; y < 7; ++y) p.At(2, y) = static_cast<uint8_t>(30 * y);
  const std::vector<uint8_t> pgm = synth::EncodePgm(p);
  std::ofstream(Path("in.pgm"), std::ios::binary)
      .write(reinterpret_cast<const char*>(pgm.data()), static_cast<std::streamsize>(pgm.size()));

  ASSERT_EQ(Synth("apt --picture " + Path("in.pgm") + " -o " + Path("p.wav") + " --truth " +
                  Path("p.pgm"))
                .code,
            0);
  const auto truth = synth::DecodePgm(ReadBytes(Path("p.pgm")));
  ASSERT_TRUE(truth.picture);
  // Without --lines the height of the picture sets the count. It is asserted before the loop so
  // that At stays within the rows.
  ASSERT_EQ(truth.picture->height, 7);
  for (int y = 0; y < 7; ++y) {
    EXPECT_EQ(truth.picture->At(86, y), 0);
    EXPECT_EQ(truth.picture->At(86 + 908, y), 30 * y);
  }

  ASSERT_EQ(Synth("apt --lines 14 --picture " + Path("in.pgm") + " -o " + Path("q.wav") +
                  " --truth " + Path("q.pgm"))
                .code,
            0);
  // A count given by --lines wins over the picture's seven rows.
  EXPECT_EQ(synth::DecodePgm(ReadBytes(Path("q.pgm"))).picture->height, 14);
}

TEST_F(SynthCommand, AcceptsTheOptionsOfTheGoldenCases) {
  // Among them is a negative --ppm, whose leading minus must be read as part of the value and not
  // as a new option.
  const char* cases[] = {
      "apt --bits 16 --lines 60 --snr 30 --seed 101",
      "apt --bits 8 --lines 60 --snr 24 --seed 102 --ppm 80",
      "apt --bits 16 --lines 60 --snr 26 --seed 103 --ppm -150",
      "apt --bits 16 --lines 50 --snr 26 --seed 105 --chb invert",
      "wefax --bits 16 --lines 60 --snr 26 --seed 107",
      "wefax --bits 8 --lines 40 --lpm 60 --ioc 288 --snr 24 --seed 108",
  };
  for (const char* c : cases) {
    const Outcome o = Synth(std::string(c) + " -o " + Path("g.wav"));
    EXPECT_EQ(o.code, 0) << c << ": " << o.err;
  }
}

TEST_F(SynthCommand, UsageErrorsSayWhatIsWrongOnOneLine) {
  const std::string out = " -o " + Path("never.wav");
  // Each pair holds the arguments and a text the message must contain. The output path is given in
  // nearly all of them, so that a missing -o is not the error reported. Where an option depends on
  // another or clashes with it, the text is the option the user has to turn to: --crash-db alone
  // must point to --crashes-per-minute.
  const std::pair<std::string, std::string> cases[] = {
      {"", "apt or wefax"},
      {"fax" + out, "apt or wefax"},
      {"apt", "-o"},
      {"apt --bits 12" + out, "--bits 12"},
      {"apt --lines 0" + out, "--lines 0"},
      {"apt --lines 5x" + out, "--lines 5x"},
      {"apt --snr nan" + out, "--snr nan"},
      {"apt --ppm 1e9" + out, "--ppm"},
      {"apt --amplitude -1" + out, "--amplitude"},
      {"apt --pattern stripes" + out, "bars|ramp|checker"},
      {"apt --chb swap" + out, "--chb swap"},
      {"apt --lpm 120" + out, "wefax only"},
      {"wefax --chb invert" + out, "apt only"},
      {"wefax --ioc 300" + out, "--ioc 300"},
      {"wefax --lpm 100" + out, "--lpm 100"},
      {"apt --volume 3" + out, "unknown option '--volume'"},
      {"apt" + out + " --seed", "--seed needs a value"},
      {"apt --hf-channel fair" + out, "good, moderate or poor"},
      {"wefax --hf-paths 3" + out, "--hf-paths 3"},
      {"wefax --hf-doppler-hz 11" + out, "--hf-doppler-hz 11"},
      {"wefax --hf-delay-ms 1" + out, "--hf-paths 2"},
      {"wefax --hf-channel good --hf-paths 1 --hf-path2-db 3" + out, "--hf-paths 2"},
      {"wefax --snr 10 --hf-channel good" + out, "--snr-band"},
      {"wefax --snr 10 --snr-band 10" + out, "--snr-band"},
      {"wefax --crash-db 10" + out, "--crashes-per-minute"},
      {"wefax --carrier-db -3" + out, "--carrier-hz"},
      {"wefax --carrier-hz 6000" + out, "--carrier-hz 6000"},
      {"wefax --phasing wb" + out, "wmo or bw"},
      {"wefax --line-mark wmo" + out, "none or bw"},
      {"wefax --deviation 50" + out, "--deviation 50"},
      {"apt --phasing bw" + out, "wefax only"},
  };
  for (const auto& [args, says] : cases) {
    const Outcome o = Synth(args);
    EXPECT_EQ(o.code, 2) << args;
    // Searching backwards from position 0 can match at the start alone, so this tests the prefix.
    EXPECT_EQ(o.err.rfind("tolma-cli synth: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(says), std::string::npos) << args << " -> " << o.err;
    // What follows the first line break must be the hint and nothing more, which holds the message
    // to one line. Without any line break, npos + 1 wraps to 0 and the whole text is compared,
    // which fails too.
    EXPECT_EQ(o.err.substr(o.err.find('\n') + 1), "see tolma-cli synth --help\n") << o.err;
  }
  // All cases share this path, so a file left by any one of them would be found here.
  EXPECT_FALSE(fs::exists(Path("never.wav")));
}

TEST_F(SynthCommand, FilesThatCannotBeUsedAreReported) {
  // P6 marks a colour picture where a grey one is wanted, and one byte follows where a colour
  // pixel needs three.
  std::ofstream(Path("bad.pgm")) << "P6\n1 1\n255\n\x01";
  struct Case {
    std::string args;
    int code;
  };
  // Nothing creates the folder named missing, so neither the recording nor the truth picture can
  // be opened in it.
  const Case cases[] = {
      {"apt --lines 2 -o " + Path("missing/x.wav"), 4},
      {"apt --lines 2 --truth " + Path("missing/x.pgm") + " -o " + Path("x.wav"), 4},
      {"apt --picture " + Path("absent.pgm") + " -o " + Path("x.wav"), 3},
      {"apt --picture " + Path("bad.pgm") + " -o " + Path("x.wav"), 2},
  };
  for (const Case& c : cases) {
    const Outcome o = Synth(c.args);
    EXPECT_EQ(o.code, c.code) << c.args;
    // The message must carry the path as it was given, folder included, and not just the file's
    // name.
    EXPECT_NE(o.err.find(dir_.string()), std::string::npos) << o.err;
  }
}

TEST_F(SynthCommand, HelpDocumentsEveryOption) {
  const Outcome o = Synth("apt --help");
  EXPECT_EQ(o.code, 0);
  // Two names end in a space on purpose: "--pattern" would also be found in "--pattern-b", and
  // "-o" in "--hf-offset-hz". Options for wefax are looked for too, although the help is asked for
  // under apt.
  for (const char* name : {"-o ",
                           "--truth",
                           "--bits",
                           "--lines",
                           "--pattern ",
                           "--picture",
                           "--amplitude",
                           "--snr",
                           "--seed",
                           "--ppm",
                           "--lead",
                           "--tail",
                           "--chb",
                           "--pattern-b",
                           "--ioc",
                           "--lpm",
                           "--start-seconds",
                           "--phasing-lines",
                           "--stop-seconds",
                           "bars",
                           "ramp",
                           "checker",
                           "--hf-channel",
                           "--hf-paths",
                           "--hf-delay-ms",
                           "--hf-path2-db",
                           "--hf-doppler-hz",
                           "--hf-offset-hz",
                           "--snr-band",
                           "--crashes-per-minute",
                           "--crash-db",
                           "--carrier-hz",
                           "--carrier-db"}) {
    EXPECT_NE(o.out.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tolma::cli
