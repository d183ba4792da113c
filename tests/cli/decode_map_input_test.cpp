// Orbits and times decode --tle refuses or warns about: one line each, with
// the exit code the help documents, and nothing written when refused.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/cli_run.h"
#include "tests/geo/noaa19_elements.h"

namespace tolma::test {
namespace {

// Gives decode orbits, start times and chart areas that it refuses or takes with a warning, and
// checks the exit code, the first stderr line and whether a picture appeared. The first test
// writes good, damaged and mixed element files beside one synthetic pass and runs a table of
// options against it. The second takes a set that fits and looks for the track and corners in the
// JSON. The Molniya set makes 2.0049 turns a day, 1440 / 2.0049 = 718 minutes each, far above the
// 225 minutes where deep space begins.
constexpr const char* kMolniya =
    "MOLNIYA 2-14\n"
    "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813\n"
    "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656\n";

TEST(DecodeMapInput, RefusedOrbitsAndTimesSayWhyInOneLine) {
  CliFolder f("decode-map-input");
  ASSERT_EQ(f.Run("synth apt --lines 20 -o pass.wav").exitCode, 0);
  std::string wrongChecksum = geo::test::kNoaa19Tle;
  wrongChecksum[30] = '9';  // the epoch's day, the checksum unchanged
  std::ofstream(f.dir / "noaa19.tle") << geo::test::kNoaa19Tle;
  std::ofstream(f.dir / "damaged.tle") << wrongChecksum;
  std::ofstream(f.dir / "molniya.tle") << kMolniya;
  std::ofstream(f.dir / "two.tle") << geo::test::kNoaa19Tle << kMolniya;
  struct Case {
    const char* what;
    std::string args;
    int exitCode;
    const char* says;
    bool written;
  };
  // Exit code 3 goes with an orbit file that cannot be used, 2 with options that are wrong or do
  // not fit the mode, 0 with a mere warning. The stale case also shows that noaa19 finds NOAA 19,
  // so neither case nor the space matters in a name.
  const Case cases[] = {
      {"wrong checksum", "--tle damaged.tle --start 2016-11-21T03:50:00Z", 3,
       "tolma-cli: damaged.tle: line 2: wrong checksum on line 1", false},
      {"deep space", "--tle molniya.tle --start 2006-06-25T08:00:00Z", 3,
       "tolma-cli: molniya.tle: MOLNIYA 2-14: deep-space orbit (period of 225 minutes or more); "
       "only near-Earth satellites can be mapped",
       false},
      {"no satellite chosen", "--tle two.tle --start 2016-11-21T03:50:00Z", 3,
       "tolma-cli: two.tle: it holds 2 satellites: choose one with --satellite NAME", false},
      {"no such satellite", "--tle two.tle --satellite 'NOAA 18' --start 2016-11-21T03:50:00Z", 3,
       "tolma-cli: two.tle: no single element set is named 'NOAA 18'", false},
      {"not a time", "--tle noaa19.tle --start 21.11.2016", 2,
       "tolma-cli decode: --start needs a UTC time as 2016-11-20T10:15:30Z, not '21.11.2016'",
       false},
      {"map option without an orbit", "--map-overlay map.png", 2,
       "tolma-cli decode: the map outputs need the orbit (--tle FILE) or the chart's area "
       "(--chart-area AREA)",
       false},
      {"chart area not a projection", "--set fmMode=1 --chart-area gnomonic:60,-40,20,40", 2,
       "tolma-cli decode: --chart-area: 'gnomonic' is not a projection (mercator, "
       "polar-stereographic, lambert)",
       false},
      {"orbit for a fax", "--set fmMode=1 --tle noaa19.tle --start 2016-11-21T03:50:00Z", 2,
       "tolma-cli: --tle places APT passes; the parameters are set for fax (fmMode 1)", false},
      {"chart area for APT", "--chart-area mercator:68,-35,22,45 --map chart.tif", 2,
       "tolma-cli: --chart-area places fax charts; the parameters are set for APT (fmMode 0)",
       false},
      {"stale elements", "--tle two.tle --satellite noaa19 --start 2017-01-04T03:50:00Z", 0,
       "tolma-cli: warning: the recording (2017-01-04 03:50:00.0 UTC) is 45 days after the "
       "epoch of NOAA 19's elements: the map may be tens of km off",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one output name, so a picture left by an earlier run would be taken for this
    // one's. Removing a file that is not there is no error.
    std::filesystem::remove(f.dir / "pass.bmp");
    const CliResult r = f.Run("decode pass.wav --quiet " + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // A usage error adds the line pointing to --help, a decoded pass the
    // line that tells what its minute markers did.
    const bool usage = r.err.starts_with("tolma-cli decode: ");
    // This reads as (usage || c.written) ? 2 : 1. The exit code alone would not decide it: an
    // orbit given for a fax also ends with 2, but its message starts with "tolma-cli: " and stands
    // alone.
    EXPECT_EQ(r.ErrLines(), usage || c.written ? 2 : 1) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.says);
    EXPECT_EQ(std::filesystem::exists(f.dir / "pass.bmp"), c.written);
  }
}

TEST(DecodeMapInput, JsonGivesTheTrackAndCornersOfThePass) {
  CliFolder f("decode-map-json");
  std::ofstream(f.dir / "noaa19.tle") << geo::test::kNoaa19Tle;
  ASSERT_EQ(f.Run("synth apt --lines 40 -o noaa19-20161121-035000.wav").exitCode, 0);
  // The time comes from the name, the satellite from the only set.
  const CliResult r =
      f.Run("decode noaa19-20161121-035000.wav --quiet --enhanced --json --tle noaa19.tle");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Only the start of each array is matched: the first number of the track begins with 6, and the
  // other digits are left open.
  EXPECT_NE(r.out.find("\"track\":[[6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"corners\":[["), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tolma::test
