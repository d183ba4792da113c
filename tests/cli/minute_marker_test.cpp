// The minute markers of a synthesised pass put the line times right when
// the start the decode is given is off.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/cli/cli_run.h"
#include "tests/cli/map_data.h"
#include "tests/geo/noaa19_elements.h"

namespace tolma::test {
namespace {

// The first line begins at 03:50:02 (the default two seconds' lead): the
// markers come at lines 116 and 236.
constexpr const char* kStart = "2016-11-21T03:50:00Z";

// The first number of "track" (the first line's latitude); nan when absent.
double FirstTrackLatitude(const std::string& json) {
  const size_t at = json.find("\"track\":[[");
  return at == std::string::npos ? std::nan("") : std::atof(json.c_str() + at + 10);
}

class MinuteMarkers : public ::testing::Test {
 protected:
  void SetUp() override {
    TOLMA_NEED_MAP_DATA();
    std::ofstream(folder_.dir / "noaa19.tle") << geo::test::kNoaa19Tle;
  }

  void Synthesise(int lines) {
    const CliResult r = folder_.Run(std::string("synth apt --tle noaa19.tle --start ") + kStart +
                                    " --lines " + std::to_string(lines) + " -o pass.wav");
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  CliResult Decode(const std::string& decoder, const std::string& start,
                   const std::string& extra = "") const {
    return folder_.Run("decode pass.wav --quiet --json " + decoder +
                       " --tle noaa19.tle --png pass.png --start " + start + " " + extra);
  }

  CliFolder folder_{"minute-markers"};
};

TEST_F(MinuteMarkers, PutAStartSevenSecondsOffBackWithinALineForEachDecoder) {
  Synthesise(300);
  const std::string apt2080 = "--config " + ExampleConfiguration() + " --preset APT-2080";
  for (const std::string& decoder : {std::string(), apt2080, "--enhanced " + apt2080}) {
    SCOPED_TRACE(decoder);
    const CliResult right = Decode(decoder, kStart);
    const CliResult late = Decode(decoder, "2016-11-21T03:50:07Z");
    ASSERT_EQ(right.exitCode, 0) << right.err;
    ASSERT_EQ(late.exitCode, 0) << late.err;
    EXPECT_NEAR(JsonNumber(right.out, "timeShiftS"), 0, 0.5);
    EXPECT_NEAR(JsonNumber(late.out, "timeShiftS"), -7, 0.5);
    EXPECT_NE(late.err.find("minute markers at lines"), std::string::npos) << late.err;
    // Half a second of a southbound pass is 0.03 degrees of latitude.
    EXPECT_NEAR(FirstTrackLatitude(late.out), FirstTrackLatitude(right.out), 0.03);
  }
}

TEST_F(MinuteMarkers, TheUsersOffsetStillAppliesAfterThem) {
  Synthesise(300);
  const CliResult right = Decode("--enhanced", kStart);
  const CliResult moved = Decode("--enhanced", "2016-11-21T03:50:07Z", "--time-offset-s 5");
  ASSERT_EQ(moved.exitCode, 0) << moved.err;
  EXPECT_NEAR(JsonNumber(moved.out, "timeShiftS"), -7, 0.5);
  // Five seconds further along the track than the markers' time.
  const double lastLatitude =
      std::atof(right.out.c_str() + right.out.find("],[", right.out.find("\"track\"")) + 3);
  const double perSecond =
      (lastLatitude - FirstTrackLatitude(right.out)) / ((JsonNumber(right.out, "lines") - 1) * 0.5);
  EXPECT_NEAR(FirstTrackLatitude(moved.out), FirstTrackLatitude(right.out) + 5 * perSecond, 0.03);
}

TEST_F(MinuteMarkers, WithoutAWholeMarkerTheTimesStayAsEstimated) {
  Synthesise(100);
  const CliResult r = Decode("--enhanced", "2016-11-21T03:50:07Z");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"timeShiftS\":null"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("no whole minute marker"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
}

// Half a minute off, the marker could belong to either minute.
TEST_F(MinuteMarkers, AMoveOfHalfAMinuteIsRefusedWithAWarning) {
  Synthesise(300);
  const CliResult r = Decode("--enhanced", "2016-11-21T03:50:29.7Z");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"timeShiftS\":null"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("tolma-cli: warning: the minute markers would move the pass by -29.7 s"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.ErrLines(), 1) << r.err;
}

}  // namespace
}  // namespace tolma::test
