// The window's stand-by through the stream device: the same pictures and
// recordings as tolma-cli standby of the same day.
#include <sys/resource.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "tests/qt/window_stand_by.h"

namespace {

namespace fs = std::filesystem;

// Two APT passes in noise, the second two seconds longer.
std::vector<float> TwoPassDay() {
  std::vector<float> day;
  for (int pass = 0; pass < 2; ++pass) {
    tolma::synth::AptOptions o;
    o.lines = 24 + 4 * pass;
    o.snrDb = 25;
    o.seed = 11 + static_cast<uint64_t>(pass);
    o.leadSeconds = 6;
    o.tailSeconds = 6;
    const std::vector<float> samples = tolma::synth::SynthesiseApt(o).samples;
    day.insert(day.end(), samples.begin(), samples.end());
  }
  return day;
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where an automatic name puts its picture in the day: "05231430.bmp" before
// "05231430-2.bmp", which comes before "05231431.bmp".
std::pair<std::string, int> DayOrder(const std::string& name) {
  const std::string stamp = name.substr(0, name.rfind('.'));
  const size_t dash = stamp.find('-');
  if (dash == std::string::npos) return {stamp, 1};
  return {stamp.substr(0, dash), std::stoi(stamp.substr(dash + 1))};
}

// The files of a folder, name and content, in the order of the day.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Files(const fs::path& folder) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    files.emplace_back(e.path().filename().string(), Bytes(e.path()));
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return DayOrder(a.first) < DayOrder(b.first); });
  return files;
}

// The program's tolma.dat with the stand-by tuned to the synthesised passes:
// start after 2 blocks of subcarrier, end after 5 without.
void WriteStationConfiguration(const fs::path& path) {
  std::ifstream in(fs::path(TOLMA_SOURCE_DIR) / "tolma.dat");
  std::ofstream out(path);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    out << (n == 4 ? "1.0 2 5 1.0 1.0 1.0 3 5" : line) << "\n";
  }
}

// Both stations over the same day, the window's through its menu; every
// picture and recording alike.
void CompareStations(bool enhanced) {
  QTemporaryDir top;
  const fs::path dir = top.path().toStdString();
  const fs::path input = dir / "day.wav";
  const std::vector<uint8_t> wave = *tolma::synth::EncodeWave(TwoPassDay(), 16);
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
  for (const char* station : {"window", "cli"}) {
    fs::create_directories(dir / station / "wav");
    fs::create_directories(dir / station / "bmp");
    WriteStationConfiguration(dir / station / "tolma.dat");
  }

  const fs::path previous = fs::current_path();
  fs::current_path(dir / "window");
  // The passes are far shorter than real ones.
  const tolma::tests::WindowStandByDay day{input.string(), false, {}, 5, enhanced};
  const std::string error = tolma::tests::RunWindowStandBy(day);
  fs::current_path(previous);
  QVERIFY2(error.empty(), error.c_str());

  const std::string cli = "cd '" + (dir / "cli").string() + "' && " + TOLMA_CLI_PATH +
                          " standby --config tolma.dat --input '" + input.string() +
                          "' --min-lines 5 --save-bitmap --save-wave" +
                          (enhanced ? " --enhanced" : "") + " >/dev/null 2>&1";
  QCOMPARE(std::system(cli.c_str()), 0);

  for (const char* kind : {"bmp", "wav"}) {
    const auto window = Files(dir / "window" / kind);
    const auto station = Files(dir / "cli" / kind);
    QCOMPARE(window.size(), size_t{2});
    QCOMPARE(window.size(), station.size());
    // The names are the times of the starts; in each folder they follow the passes.
    for (size_t i = 0; i < window.size(); ++i) {
      QVERIFY2(window[i].second == station[i].second, window[i].first.c_str());
    }
  }
}

// Files that cannot grow past 200 KiB: both recordings fail. The window's
// stand-by tells each picture as failed in its log and goes on; no box
// stops it.
void FailedRecordingsOpenNoBox() {
  QTemporaryDir top;
  const fs::path dir = top.path().toStdString();
  const fs::path input = dir / "day.wav";
  const std::vector<uint8_t> wave = *tolma::synth::EncodeWave(TwoPassDay(), 16);
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
  fs::create_directories(dir / "station" / "wav");
  fs::create_directories(dir / "station" / "bmp");
  WriteStationConfiguration(dir / "station" / "tolma.dat");

  int boxes = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&boxes] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ++boxes;
      box->close();
    }
  });
  watch.start(20);
  rlimit unlimited{};
  getrlimit(RLIMIT_FSIZE, &unlimited);
  const rlimit limit{200 * 1024, unlimited.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  const fs::path previous = fs::current_path();
  fs::current_path(dir / "station");
  const tolma::tests::WindowStandByDay day{input.string(), false, {}, 5, false};
  const std::string error = tolma::tests::RunWindowStandBy(day);
  fs::current_path(previous);
  setrlimit(RLIMIT_FSIZE, &unlimited);
  std::signal(SIGXFSZ, SIG_DFL);
  QVERIFY2(error.empty(), error.c_str());

  QCOMPARE(boxes, 0);
  const std::vector<uint8_t> log = Bytes(dir / "station" / "station.log");
  const std::string lines(log.begin(), log.end());
  int failed = 0;
  for (size_t at = lines.find(R"("end":"output-failed")"); at != std::string::npos;
       at = lines.find(R"("end":"output-failed")", at + 1)) {
    ++failed;
  }
  QVERIFY2(failed == 2, lines.c_str());
  QVERIFY2(lines.find(R"("why":"File too large")") != std::string::npos, lines.c_str());
  QCOMPARE(Files(dir / "station" / "bmp").size(), size_t{2});
}

}  // namespace

class WindowStandByTest : public QObject {
  Q_OBJECT

 private slots:
  void savesWhatTheCommandLineStationSaves() { CompareStations(false); }
  // Edit > Enhanced Decoding is to the window's stand-by what --enhanced is
  // to the command line's.
  void enhancedSavesWhatTheEnhancedCommandLineStationSaves() { CompareStations(true); }
  void failedRecordingsOpenNoBoxAndTheStationGoesOn() { FailedRecordingsOpenNoBox(); }
};

QTEST_MAIN(WindowStandByTest)
#include "window_stand_by_test.moc"
