// File > Station Schedule: today's charts of the chosen station with the
// next one marked, the schedule asked for once, and a bad file told.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "acquisition/wave_fixture.h"
#include "platform/headless/headless_window.h"
#include "support/test_paths.h"
#include "ui/station_schedule_list.h"

namespace tolma {
namespace {

// The second station's charts stand out of time order, one without a Duration and one without a
// Valid, so that sorting and defaults show in the expected text.
constexpr const char* kSchedule = R"xml(<OCPNWeatherFaxSchedules>
  <Station Name="First">
    <Frequency khz="4235"><Map Time="0000" Contents="TEST PATTERN"/></Frequency>
  </Station>
  <Station Name="Pinneberg DDH">
    <Frequency khz="3855,7880">
      <Map Time="1800" Contents="SURFACE ANALYSIS" Valid="12" Duration="20"/>
      <Map Time="0600" Contents="SEA STATE" Valid="00"/>
      <Map Time="0430" Contents="TEST PATTERN" Duration="5"/>
    </Frequency>
  </Station>
</OCPNWeatherFaxSchedules>)xml";

// Fields not set here stay zero, which means January and second 0. timegm reads them as UTC, so
// the result does not depend on the machine's time zone.
std::time_t Utc(int hour, int minute) {
  std::tm t{};
  t.tm_year = 2027 - 1900;
  t.tm_mday = 4;
  t.tm_hour = hour;
  t.tm_min = minute;
  return timegm(&t);
}

TEST(StationScheduleList, TodaysChartsWithTheNextMarked) {
  const std::string path = (test::TempDir("schedule-list") / "schedule.xml").string();
  // The pointer pair copies the text without its terminating NUL.
  test::WriteBytes(path, {kSchedule, kSchedule + std::strlen(kSchedule)});
  platform::headless::HeadlessWindow window;
  // The name in lower case must still find the station, and the message then spells it as the file
  // does.
  ui::StationScheduleChoice choice{path, "pinneberg ddh"};
  // One minute before 0600 that chart already counts as being listened to, so the arrow goes to
  // 1800.
  ui::ShowStationSchedule(window, choice, Utc(5, 59));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].caption, "Station Schedule");
  EXPECT_EQ(window.messages[0].text,
            "Pinneberg DDH, today (UTC):\n\n"
            "   0430Z  TEST PATTERN, 3855 kHz, 5 min\n"
            "   0600Z  SEA STATE 00Z, 3855 kHz, 15 min, listening\n"
            "-> 1800Z  SURFACE ANALYSIS 12Z, 3855 kHz, 20 min\n");
  EXPECT_TRUE(window.fileRequests.empty());
}

TEST(StationScheduleList, TheFileIsAskedForOnceAndABadOneIsToldAndForgotten) {
  const std::filesystem::path dir = test::TempDir("schedule-list-ask");
  const std::string good = (dir / "schedule.xml").string();
  test::WriteBytes(good, {kSchedule, kSchedule + std::strlen(kSchedule)});
  const std::string bad = (dir / "notes.txt").string();
  test::WriteBytes(bad, {'n', 'o'});
  platform::headless::HeadlessWindow window;
  ui::StationScheduleChoice choice;
  // Taken in order: the first call gets the bad file, the second the good one, and the third must
  // not ask.
  window.fileChoices = {bad, good};
  ui::ShowStationSchedule(window, choice, Utc(12, 0));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, bad + ": not XML: No document element found on line 1");
  // An empty path is what makes the next call ask again.
  EXPECT_TRUE(choice.path.empty());
  // Then the file's first station, and the same file without asking again.
  ui::ShowStationSchedule(window, choice, Utc(12, 0));
  ui::ShowStationSchedule(window, choice, Utc(12, 0));
  EXPECT_EQ(window.fileRequests.size(), 2u);
  ASSERT_EQ(window.messages.size(), 3u);
  // At 12:00 the only chart, 0000Z, is past, so no row has the arrow.
  EXPECT_EQ(window.messages[2].text,
            "First, today (UTC):\n\n   0000Z  TEST PATTERN, 4235 kHz, 15 min\n");
  // Cancelled, nothing is shown.
  ui::StationScheduleChoice none;
  // Both file choices are used up by now, so this request gets no file.
  ui::ShowStationSchedule(window, none, Utc(12, 0));
  EXPECT_EQ(window.messages.size(), 3u);
}

}  // namespace
}  // namespace tolma
