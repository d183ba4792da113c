/*
 * Checks the reading of UTC times from written text and from recording names, and their
 * formatting. Both readers give Unix seconds, or nothing when no valid time is there.
 */
#include <gtest/gtest.h>

#include "geo/utc_time.h"

namespace tolma::geo {
namespace {

constexpr double k20161120_101530 = 1479636930;

TEST(UtcTime, ReadsTheWrittenFormsAndRefusesImpossibleDates) {
  struct Case {
    const char* text;
    std::optional<double> time;
  };
  // The T may be a space and the Z may be left out, but seconds are required, and an offset, hour
  // 24 or 29 February in a common year is refused.
  const Case cases[] = {
      {"2016-11-20T10:15:30Z", k20161120_101530},
      {"2016-11-20 10:15:30", k20161120_101530},
      {"2016-11-20T10:15:30.25", k20161120_101530 + 0.25},
      {"2016-02-29T00:00:00Z", 1456704000},
      {"2015-02-29T00:00:00Z", std::nullopt},
      {"2016-11-20T24:00:00Z", std::nullopt},
      {"2016-11-20T10:15", std::nullopt},
      {"2016-11-20T10:15:30+02", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUtc(c.text), c.time);
  }
  // The time is 10:15:59.96. Tenths are cut, not rounded, or the seconds would show as 60.0.
  EXPECT_EQ(FormatUtc(k20161120_101530 + 59.96 - 30), "2016-11-20 10:15:59.9 UTC");
}

TEST(UtcTime, FindsTheTimeInARecordingsName) {
  struct Case {
    const char* name;
    std::optional<double> time;
  };
  // Frequencies and folder names must not be taken for a date, and 20161399 has no valid month or
  // day.
  const Case cases[] = {
      {"gqrx_20161120_101530_137100000.wav", k20161120_101530},
      {"/recordings/2016/noaa19-20161120-101530.wav", k20161120_101530},
      {"NOAA-19_2016-11-20T10-15-30.wav", k20161120_101530},
      {"2016-11-20_10:15:30 pass.flac", k20161120_101530},
      {"pass_137100000_20161399_101530.wav", std::nullopt},
      {"noaa19_short.wav", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeInFileName(c.name), c.time);
  }
}

}  // namespace
}  // namespace tolma::geo
