// tolma-cli station over a replayed morning of a fax station: the scheduled
// charts named and tagged, the receiver tuned through Hamlib before each,
// the silent slot missed, the unscheduled broadcast kept, the gallery page
// rendered by a browser; and every bad start refused before anything runs.
#include <gtest/gtest.h>

#include <gdal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "acquisition/wave_header.h"
#include "cli_run.h"
#include "picture/png_file.h"
#include "support/rigctld.h"

namespace tolma {
namespace {

// These tests replay a morning assembled from synthetic noise and broadcasts, with a clock option
// that gives the UTC time of the first sample. The recording builder counts its samples to know
// the time of day, so its start and the clock option must agree or every chart would miss its
// slot. A run is then judged by its JSON log, its files and their text, the map placement and the
// rendered page. Starts with bad arguments are checked for one error line and no files.
constexpr int kRate = 11025;

// The other station has a map at 0600 too, so a lookup that ignored the station would pick the
// wrong title. The slots differ on purpose: SEA STATE gives its own mode, ICE CHART has no valid
// time, WIND/WAVE has a slash that cannot stay in a file name, and 1200 lies beyond the replay.
constexpr const char* kSchedule = R"xml(<?xml version="1.0" encoding="utf-8"?>
<OCPNWeatherFaxSchedules>
  <Station Name="Elsewhere">
    <Frequency khz="4235"><Map Time="0600" Contents="NOT THIS ONE"/></Frequency>
  </Station>
  <Station Name="Pinneberg DDH">
    <Frequency khz="3855, 7880, 13882.5">
      <Map Time="0600" Contents="SURFACE ANALYSIS" Valid="00" Area="1" Duration="4"/>
      <Map Time="0605" Contents="SEA STATE" Valid="00" Area="1" Duration="4" Lpm="60" Ioc="288"/>
      <Map Time="0610" Contents="ICE CHART" Area="2" Duration="3"/>
      <Map Time="0614" Contents="WIND/WAVE FORECAST" Valid="12" Area="1" Duration="4"/>
      <Map Time="1200" Contents="SURFACE ANALYSIS" Valid="06" Area="1"/>
    </Frequency>
    <Area Name="1" Description="North Atlantic" lat1="70N" lat2="30N" lon1="60W" lon2="40E"/>
    <Area Name="2" Description="Baltic" lat1="66N" lat2="53N" lon1="9E" lon2="31E"/>
  </Station>
</OCPNWeatherFaxSchedules>
)xml";

// A recording made of band noise and broadcasts, each at its time of day.
class Morning {
 public:
  // The start is in seconds since midnight UTC and must equal the time passed to --clock: 05:58:00
  // is 21480.
  Morning(const test::CliFolder& f, int startSecondOfDay) : f_(f), start_(startSecondOfDay) {}

  // Band noise until that time of day (UTC).
  void NoiseUntil(int hour, int minute, int second) {
    // The time asked for must not lie before Now(): a negative count would become a huge size in
    // the resize below. From 05:58:00 to 06:00:05 it is 21605 - 21480 = 125 seconds.
    const int seconds = hour * 3600 + minute * 60 + second - Now();
    // The synthesiser makes whole broadcasts, so the noise is the lead of a one-line one. The lead
    // is a second longer than needed, and the cut below falls inside it, before the broadcast
    // begins: 125 seconds keep 125 * 11025 = 1378125 bytes at one byte a sample.
    std::vector<uint8_t> noise = Synth("--lines 1 --lead " + std::to_string(seconds + 1) +
                                       " --snr-band 10 --crashes-per-minute 6");
    noise.resize(static_cast<size_t>(seconds) * kRate);
    data_.insert(data_.end(), noise.begin(), noise.end());
  }
  // A broadcast of 200 lines from now: at 120 LPM about two minutes, at 60
  // four. A picture whose lines differ, as a chart's do.
  void Broadcast(const std::string& mode = "") {
    // With no lead or tail the broadcast begins at exactly Now(), and what follows it is up to the
    // next call.
    const std::vector<uint8_t> b =
        Synth("--lines 200 --lead 0 --tail 0 --snr-band 20 --pattern checker " + mode);
    data_.insert(data_.end(), b.begin(), b.end());
  }
  std::string Write(const std::string& name) const {
    const std::string path = (f_.io / name).string();
    std::vector<uint8_t> bytes = data_;
    // The header needs the final size, so it goes onto a copy here while data_ stays bare samples
    // that can still grow.
    const acquisition::WaveHeader h =
        acquisition::BuildWaveHeader(1, static_cast<int32_t>(bytes.size()));
    bytes.insert(bytes.begin(), h.begin(), h.end());
    test::WriteBytes(path, bytes);
    return path;
  }

 private:
  // One byte is one sample, so size over rate is seconds. The division drops a part of a second,
  // which makes the next noise end less than a second late; as the time is taken from the total
  // each time, this does not add up.
  int Now() const { return start_ + static_cast<int>(data_.size() / kRate); }
  std::vector<uint8_t> Synth(const std::string& options) {
    // Each piece overwrites the same file and is read back before the next. The seed goes up every
    // time, so no two pieces share their noise.
    const std::string path = (f_.io / "piece.wav").string();
    const test::CliResult r = f_.Run("synth wefax --bits 8 --seed " + std::to_string(++seed_) +
                                     " " + options + " -o '" + path + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    // Only the samples are kept; a header left in the middle would be played as sound.
    return {bytes.begin() + acquisition::kWaveHeaderBytes, bytes.end()};
  }

  const test::CliFolder& f_;
  int start_;
  int seed_ = 0;
  std::vector<uint8_t> data_;
};

// Text after the last newline is dropped, so a log line cut short is not counted as a line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    lines.push_back(text.substr(from, at - from));
  }
  return lines;
}

// The order of the lines is kept, which lets the tests pair the first picture in the log with the
// first chart expected.
std::vector<std::string> With(const std::vector<std::string>& lines, const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.find(part) != std::string::npos) out.push_back(l);
  }
  return out;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The station name is in lower case although the schedule has capitals, so each run also checks
// that case is ignored. The rest goes last, which keeps the text before it the same for any
// options; the Tokyo case relies on that to find the name.
std::string Station(const std::string& schedule, const std::string& rest) {
  return "station --schedule '" + schedule + "' --station 'pinneberg ddh' --config " +
         test::ExampleConfiguration() + " --preset FAX120 " + rest;
}

bool HaveChromium() {
  return std::system("command -v chromium >/dev/null 2>&1") == 0;
}

// Headless Chromium on the page: its DOM, and a screenshot at `shot`.
std::string ChromiumDom(const test::CliFolder& f, const std::string& page,
                        const std::string& shot) {
  // A profile inside the test's own folder keeps the browser away from the user's. Chromium
  // refuses to run as root with its sandbox on, as in many containers.
  const std::string flags = "--headless --no-sandbox --disable-gpu --user-data-dir='" +
                            (f.io / "chromium").string() + "' ";
  const std::string url = "'file://" + page + "'";
  const std::string dom = (f.io / "dom.html").string();
  // The DOM and the screenshot take a run each. A failed run is reported but does not stop the
  // function, so the caller gets whatever was written.
  EXPECT_EQ(
      std::system(
          ("chromium " + flags + "--dump-dom " + url + " >'" + dom + "' 2>/dev/null").c_str()),
      0);
  EXPECT_EQ(std::system(("chromium " + flags + "--window-size=1200,1600 --screenshot='" + shot +
                         "' " + url + " >/dev/null 2>&1")
                            .c_str()),
            0);
  const std::vector<uint8_t> bytes = test::ReadBytes(dom);
  return {bytes.begin(), bytes.end()};
}

// Area 1 of the schedule, Mercator 70N 60W to 30N 40E: the GeoTIFF's
// transform puts the chart's top left pixel on the area's top left corner
// and its width on the area's, in square pixels; its world file is beside it.
void ExpectPlacedOnTheNorthAtlantic(const std::filesystem::path& tif, uint32_t width) {
  SCOPED_TRACE(tif.string());
  // GDAL opens nothing until its drivers are registered; doing it again for each chart does no
  // harm.
  GDALAllRegister();
  const GDALDatasetH map = GDALOpen(tif.c_str(), GA_ReadOnly);
  ASSERT_NE(map, nullptr);
  double t[6] = {};
  ASSERT_EQ(GDALGetGeoTransform(map, t), CE_None);
  EXPECT_EQ(static_cast<uint32_t>(GDALGetRasterXSize(map)), width);
  GDALClose(map);
  // WGS-84's ellipsoidal Mercator.
  constexpr double kA = 6378137, kE = 0.0818191908426215;
  // Longitude maps to x in a straight line: 60W to 40E is 100 degrees, about 11131949 m, so a
  // chart 1810 pixels wide has pixels of about 6150 m.
  const auto x = [](double lon) { return kA * lon * std::numbers::pi / 180; };
  const auto y = [](double lat) {
    const double phi = lat * std::numbers::pi / 180, s = kE * std::sin(phi);
    return kA *
           std::log(std::tan(std::numbers::pi / 4 + phi / 2) * std::pow((1 - s) / (1 + s), kE / 2));
  };
  // In GDAL's transform 0 and 3 are the top left corner, 1 and 5 the pixel's width and height, and
  // 2 and 4 the rotation. The height is negative because rows run south.
  EXPECT_NEAR(t[0], x(-60), 1);
  EXPECT_NEAR(t[3], y(70), 1);
  EXPECT_NEAR(t[1], (x(40) - x(-60)) / width, 1e-6 * t[1]);
  EXPECT_NEAR(t[5], -t[1], 1e-9 * t[1]);
  EXPECT_EQ(t[2], 0);
  EXPECT_EQ(t[4], 0);
  // replace_extension changes the path it is called on, hence the copy.
  std::filesystem::path world = tif;
  EXPECT_TRUE(std::filesystem::exists(world.replace_extension(".tfw")));
}

// The folder must stay declared before the schedule path, which is built from it; members are
// initialised in the order of declaration.
class CliScheduledStation : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteBytes(schedule, {kSchedule, kSchedule + strlen(kSchedule)}); }
  const test::CliFolder f{"cli-station"};
  const std::string schedule = (f.io / "schedule.xml").string();
};

TEST_F(CliScheduledStation, AReplayedMorningNamesTagsAndShowsEveryChartAndMissesTheSilentSlot) {
  Morning m(f, 5 * 3600 + 58 * 60);
  m.NoiseUntil(6, 0, 5);
  m.Broadcast();  // SURFACE ANALYSIS
  // Ten seconds before the 0605 slot; the chart must still be given to that slot and not to the
  // one before.
  m.NoiseUntil(6, 4, 50);
  m.Broadcast("--lpm 60 --ioc 288");  // SEA STATE, a little early, in its Map's mode
  m.NoiseUntil(6, 14, 5);             // the ICE CHART slot stays silent
  m.Broadcast("--ioc 288");           // WIND/WAVE FORECAST, its mode found
  // The last morning slot runs from 0614 for 4 minutes, so a broadcast at 0622 belongs to none.
  m.NoiseUntil(6, 22, 0);
  m.Broadcast();  // outside every slot
  m.NoiseUntil(6, 26, 0);
  const std::string morning = m.Write("morning.wav");
  // A chart half written by a station that was killed: the next one's start
  // removes it.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::filesystem::path leftover =
      f.dir / "out" / ("20270103-1200Z-X-Y.png.tolma-" + std::to_string(child) + ".part");
  std::filesystem::create_directory(f.dir / "out");
  test::WriteBytes(leftover, {1, 2, 3});

  const test::CliResult r = f.Run(Station(
      schedule, "--rig 1 --input '" + morning + "' --clock 2027-01-04T05:58:00Z --out-dir out"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
  const std::vector<uint8_t> logBytes = test::ReadBytes((f.dir / "out" / "station.jsonl").string());
  const std::vector<std::string> log = Lines({logBytes.begin(), logBytes.end()});

  const std::vector<std::string> pictures = With(log, R"("event":"picture")");
  ASSERT_EQ(pictures.size(), 4u) << r.err;
  EXPECT_EQ(With(log, R"("event":"rejected")").size(), 0u);
  struct Chart {
    const char* file;
    const char* chart;  // as the log has it
    const char* title;
    const char* mode;  // in the log, and in the Comment
    const char* comment;
    uint32_t width;
    bool mapped;  // its slot's area places it
  };
  const Chart charts[] = {
      {"20270104-0600Z-Pinneberg-DDH-SURFACE-ANALYSIS-00Z",
       R"("chart":"SURFACE ANALYSIS 00Z","scheduled":"2027-01-04T06:00:00Z")",
       "SURFACE ANALYSIS 00Z", R"("lpm":120,"ioc":576)", "fax 120 LPM IOC 576", 1810, true},
      {"20270104-0605Z-Pinneberg-DDH-SEA-STATE-00Z",
       R"("chart":"SEA STATE 00Z","scheduled":"2027-01-04T06:05:00Z")", "SEA STATE 00Z",
       R"("lpm":60,"ioc":288)", "fax 60 LPM IOC 288", 905, true},
      {"20270104-0614Z-Pinneberg-DDH-WIND-WAVE-FORECAST-12Z",
       R"("chart":"WIND/WAVE FORECAST 12Z","scheduled":"2027-01-04T06:14:00Z")",
       "WIND/WAVE FORECAST 12Z", R"("lpm":120,"ioc":288)", "fax 120 LPM IOC 288", 905, true},
      {"20270104-0622Z-Pinneberg-DDH-UNSCHEDULED", R"("chart":null,"scheduled":null)",
       "unscheduled", R"("lpm":120,"ioc":576)", "fax 120 LPM IOC 576", 1810, false},
  };
  // Log order is broadcast order, so entry i belongs to chart i. The silent slot has no picture
  // and therefore no row in the table.
  for (size_t i = 0; i < std::size(charts); ++i) {
    SCOPED_TRACE(charts[i].file);
    const std::string& line = pictures[i];
    const std::string out = std::string("out/") + charts[i].file;
    EXPECT_TRUE(Has(line, R"("outputs":[")" + out + ".png\"" +
                              (charts[i].mapped ? ",\"" + out + "-map.png\",\"" + out + ".tif\"]"
                                                : std::string("]"))))
        << line;
    if (charts[i].mapped) ExpectPlacedOnTheNorthAtlantic(f.dir / (out + ".tif"), charts[i].width);
    EXPECT_TRUE(Has(line, charts[i].chart)) << line;
    EXPECT_TRUE(Has(line, std::string(R"("frequencyHz":3855000,)") + charts[i].mode)) << line;
    EXPECT_TRUE(Has(line, R"("end":"stop-tone")")) << line;
    EXPECT_TRUE(Has(line, R"("started":"2027-01-04T06:)")) << line;
    const std::string png = (f.dir / "out" / (std::string(charts[i].file) + ".png")).string();
    const std::vector<uint8_t> bytes = test::ReadBytes(png);
    ASSERT_GT(bytes.size(), 24u);
    // A PNG has 8 bytes of signature, then 4 of length and 4 of chunk type, so the width is at
    // bytes 16 to 19, high byte first: 0, 0, 7, 18 is 7 * 256 + 18 = 1810.
    EXPECT_EQ(bytes[16] << 24 | bytes[17] << 16 | bytes[18] << 8 | bytes[19], charts[i].width);
    std::vector<picture::PngText> text;
    ASSERT_FALSE(picture::ReadPngText(png, text));
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0].keyword, "Title");
    EXPECT_EQ(text[0].text, charts[i].title);
    EXPECT_EQ(text[1].keyword, "Source");
    EXPECT_EQ(text[1].text, "Pinneberg DDH, 3855.0 kHz");
    EXPECT_EQ(text[2].keyword, "Creation Time");
    // The exact second depends on when the decoder finishes, so only the length and the hour are
    // checked.
    EXPECT_EQ(text[2].text.size(), std::string("2027-01-04T06:02:02Z").size()) << text[2].text;
    EXPECT_EQ(text[2].text.substr(0, 14), "2027-01-04T06:");
    EXPECT_EQ(text[3].keyword, "Software");
    EXPECT_EQ(text[3].text.substr(0, 6), "Tolma ");
    EXPECT_EQ(text[4].keyword, "Comment");
    EXPECT_TRUE(Has(text[4].text, std::string(charts[i].comment) + ", enhanced decoder"))
        << text[4].text;
    EXPECT_TRUE(Has(text[4].text, "end: stop tone")) << text[4].text;
    EXPECT_TRUE(Has(text[4].text, "clock error")) << text[4].text;
    EXPECT_TRUE(
        std::filesystem::exists(f.dir / "out" / "thumbs" / (std::string(charts[i].file) + ".png")));
  }

  const std::vector<std::string> missed = With(log, R"("event":"missed")");
  ASSERT_EQ(missed.size(), 1u);
  // The slot closes at 0610 plus its Duration of 3 minutes. Its Map gives no mode, hence the
  // nulls.
  EXPECT_EQ(missed[0],
            R"({"event":"missed","chart":"ICE CHART","scheduled":"2027-01-04T06:10:00Z",)"
            R"("ended":"2027-01-04T06:13:00Z","frequencyHz":3855000,"lpm":null,"ioc":null})");
  // Tuned before the first chart (once, though the station began before its
  // slot opened) and before each of the others.
  const std::vector<std::string> tuned = With(log, R"("event":"tuned")");
  ASSERT_EQ(tuned.size(), 4u);
  // The dial stands 1900 Hz below the listed frequency: 3855000 - 1900 = 3853100.
  EXPECT_EQ(tuned[0],
            R"({"event":"tuned","chart":"SURFACE ANALYSIS 00Z","scheduled":"2027-01-04T06:00:00Z",)"
            R"("frequencyHz":3855000,"dialHz":3853100,"readBackHz":3853100,)"
            R"x("rig":"Hamlib model 1 (Dummy)"})x");
  EXPECT_TRUE(Has(r.err, "the dial reads 3853.1 kHz")) << r.err;
  ASSERT_EQ(With(log, R"("event":"removed")").size(), 1u);
  EXPECT_TRUE(Has(log[0], leftover.filename().string())) << log[0];
  EXPECT_TRUE(Has(log[0], R"("ended":"2027-01-04T05:58:00Z")")) << log[0];
  EXPECT_FALSE(std::filesystem::exists(leftover));
  // 1 removed, 4 tuned, 4 pictures and 1 missed make 10, so any further event in the log fails
  // here.
  EXPECT_EQ(log.size(), 10u);

  // The checks above have already run by now; a skip gives up the page alone. On CI a missing
  // browser is a failure, so the page cannot go unchecked there unnoticed.
  if (!HaveChromium()) {
    if (std::getenv("CI")) FAIL() << "chromium is not installed";
    GTEST_SKIP() << "chromium is not installed: the gallery page is not rendered";
  }
  const std::string shot = (f.io / "gallery.png").string();
  const std::string dom = ChromiumDom(f, (f.dir / "out" / "index.html").string(), shot);
  for (const Chart& c : charts) {
    EXPECT_TRUE(Has(
        dom, std::string("<a href=\"") + c.file + ".png\"><img src=\"thumbs/" + c.file + ".png\""))
        << c.file << "\n"
        << dom;
    // A placed chart links its map copies; they have no card of their own.
    EXPECT_EQ(Has(dom, std::string("<a href=\"") + c.file + "-map.png\">on the map</a> <a href=\"" +
                           c.file + ".tif\">GeoTIFF</a>"),
              c.mapped)
        << c.file;
    EXPECT_FALSE(Has(dom, std::string("<img src=\"thumbs/") + c.file + "-map.png")) << c.file;
  }
  EXPECT_TRUE(Has(dom, "<tr class=\"missed\"><td>0610Z</td><td>ICE CHART</td>")) << dom;
  // The replay ends at 0626, which leaves the 1200 map as the next one due.
  EXPECT_TRUE(Has(dom, "<tr class=\"next\"><td>1200Z</td>")) << dom;
  EXPECT_TRUE(Has(dom, "<a href=\"station.jsonl\">")) << dom;
  const std::vector<uint8_t> png = test::ReadBytes(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  // The screenshot is as wide as the window asked for.
  EXPECT_EQ(png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19], 1200);
}

TEST_F(CliScheduledStation,
       RigctldOnLoopbackIsTunedAndARigThatDoesNotAnswerLeavesTheStationListening) {
  if (!test::HaveRigctld()) {
    if (std::getenv("CI")) FAIL() << "rigctld (libhamlib-utils) is not installed";
    GTEST_SKIP() << "rigctld (libhamlib-utils) is not installed";
  }
  Morning m(f, 5 * 3600 + 59 * 60 + 30);
  m.NoiseUntil(6, 0, 5);
  m.Broadcast();
  m.NoiseUntil(6, 2, 30);
  const std::string input = m.Write("first.wav");
  // Both runs replay the same recording and write to separate folders, a and b, so the second
  // cannot pass on the first one's files.
  const std::string rest = "--input '" + input + "' --clock 2027-01-04T05:59:30Z --json ";
  {
    const test::Rigctld daemon;
    ASSERT_TRUE(daemon.Running());
    // With --no-auto the picture's comment must name the exact decoder, where the replayed
    // morning, run without it, expects the enhanced one.
    const test::CliResult r =
        f.Run(Station(schedule, rest + "--no-auto --out-dir a --rig 2:" + daemon.Address()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(
        r.out, R"x("dialHz":3853100,"readBackHz":3853100,"rig":"Hamlib model 2 (NET rigctl)"})x"))
        << r.out;
    EXPECT_EQ(With(Lines(r.out), R"("event":"picture")").size(), 1u) << r.out;
    std::vector<picture::PngText> text;
    ASSERT_FALSE(picture::ReadPngText(
        (f.dir / "a" / "20270104-0600Z-Pinneberg-DDH-SURFACE-ANALYSIS-00Z.png").string(), text));
    ASSERT_EQ(text.size(), 5u);
    EXPECT_TRUE(Has(text[4].text, "fax 120 LPM IOC 576, exact decoder")) << text[4].text;
  }
  const test::ClosedPort nobody;
  const test::CliResult r =
      f.Run(Station(schedule, rest + "--out-dir b --rig 2:" + nobody.Address()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The failure shows as a null reading and an error in the log, while the exit code stays 0 and
  // the chart is still received.
  EXPECT_TRUE(Has(r.out, R"x("readBackHz":null,"rig":"Hamlib model 2 (NET rigctl)","error":")x"))
      << r.out;
  EXPECT_TRUE(Has(r.err, "did not answer")) << r.err;
  EXPECT_EQ(With(Lines(r.out), R"("event":"picture")").size(), 1u) << r.out;
}

TEST_F(CliScheduledStation, BadStartsAreOneLineAndStartNothing) {
  const std::string notXml = (f.io / "notes.txt").string();
  test::WriteBytes(notXml, {'0', '6', '0', '0', ' ', 'S', 'A', '\n'});
  const std::string wav = (f.io / "silence.wav").string();
  test::WriteBytes(wav, test::WaveBytes(1, test::Silence(kRate, 1)));
  const std::string replay = "--input '" + wav + "' --out-dir out ";
  struct Case {
    std::string args;
    int exitCode;
    std::string line;
  };
  // A schedule that cannot be parsed exits with 3, a wrong argument with 2. In the Tokyo case 15
  // is the length of the quoted name with both quotes. The date 2027-02-30 has the right form but
  // is no day of the calendar, so it must be refused like a malformed one.
  const Case cases[] = {
      {"station --schedule '" + notXml + "' --station S " + replay + "--clock 2027-01-04T06:00Z", 3,
       notXml + ": not XML: No document element found on line 2"},
      {Station(schedule, replay + "--clock 2027-01-04T06:00Z")
           .replace(Station(schedule, "").find("'pinneberg ddh'"), 15, "Tokyo"),
       2, schedule + " has no station 'Tokyo'; its stations: Elsewhere, Pinneberg DDH"},
      {Station(schedule, replay + "--clock 2027-01-04T06:00Z --rig 999999"), 2,
       "Hamlib has no rig model 999999 (rigctl --list shows them)"},
      {Station(schedule, replay + "--clock 06:00"), 2,
       "--clock needs a UTC time such as 2027-01-04T05:50:00Z, not '06:00'"},
      {Station(schedule, replay + "--clock 2027-02-30T06:00:00Z"), 2,
       "--clock needs a UTC time such as 2027-01-04T05:50:00Z, not '2027-02-30T06:00:00Z'"},
      {Station(schedule, replay), 2, "--input needs --clock, the UTC time of its first sample"},
      {Station(schedule, replay + "--clock 2027-01-04T06:00Z --frequency 5000"), 2,
       schedule + ": station Pinneberg DDH sends no chart on 5000 kHz; its frequencies: 3855, "
                  "7880, 13882.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.ErrLines(), 1) << r.err;
    EXPECT_TRUE(Has(r.err, c.line)) << r.err;
    // All cases share one folder, so a file left behind by one start would fail the later cases as
    // well.
    EXPECT_TRUE(f.Files().empty());
  }
}

}  // namespace
}  // namespace tolma
