// The slots of a daily schedule: from a minute before each chart until its
// end, on every UTC day, a chart that runs past midnight included.
#include <gtest/gtest.h>

#include <ctime>

#include "acquisition/station/chart_names.h"
#include "acquisition/station/chart_slots.h"
#include "acquisition/wave_fixture.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

using acquisition::ChartSlot;

// Dates fall in January 2027, as tm_year counts from 1900 and tm_mon from 0. timegm reads the
// fields as UTC; mktime would use the machine's own zone and shift the times.
std::time_t Utc(int day, int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_year = 2027 - 1900;
  t.tm_mon = 0;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

acquisition::FaxSchedule Schedule() {
  acquisition::FaxSchedule s;
  s.station = "S";
  const auto chart = [](int hhmm, int minutes) {
    acquisition::ScheduledChart c;
    // HHMM is split in decimal: 614 gives 6 * 60 + 14 = 374 minutes after midnight.
    c.minuteOfDay = hhmm / 100 * 60 + hhmm % 100;
    c.durationMinutes = minutes;
    return c;
  };
  // The overlaps matter: 0600 runs 15 minutes, into 0614, and 2350 runs 20, to 0010 of the next
  // day, past the start of 0005. The tests name charts by their index here, so the order must
  // stay.
  s.charts = {chart(5, 10), chart(600, 15), chart(614, 10), chart(2350, 20)};
  return s;
}

TEST(ChartSlots, APictureBelongsToTheLatestSlotListeningWhenItStarts) {
  const acquisition::FaxSchedule s = Schedule();
  struct Case {
    std::time_t t;
    std::optional<size_t> chart;
    std::time_t slotStart;
  };
  // The end is exclusive: 0614 with its 10 minutes still holds at 06:23:59 but not at 06:24:00.
  // Where two slots listen, the later start wins, so 0600 gives way at 06:13 though it runs until
  // 06:15.
  const Case cases[] = {
      {Utc(4, 5, 58, 59), {}, 0},             // before the minute's lead
      {Utc(4, 5, 59), 1, Utc(4, 6, 0)},       // a minute early
      {Utc(4, 6, 12, 59), 1, Utc(4, 6, 0)},   // its own
      {Utc(4, 6, 13, 0), 2, Utc(4, 6, 14)},   // the next one's lead wins
      {Utc(4, 6, 23, 59), 2, Utc(4, 6, 14)},  // the last second
      {Utc(4, 6, 24), {}, 0},                 // ended
      {Utc(4, 23, 49), 3, Utc(4, 23, 50)},    // before midnight
      {Utc(5, 0, 3, 59), 3, Utc(4, 23, 50)},  // yesterday's 2350 past midnight ...
      {Utc(5, 0, 4), 0, Utc(5, 0, 5)},        // ... until the 0005 chart's lead
      {Utc(5, 0, 10), 0, Utc(5, 0, 5)},       // yesterday's ended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(acquisition::Rfc3339(c.t));
    const auto slot = acquisition::SlotAt(s, c.t);
    ASSERT_EQ(slot.has_value(), c.chart.has_value());
    if (!slot) continue;
    EXPECT_EQ(slot->chart, *c.chart);
    EXPECT_EQ(slot->start, c.slotStart);
  }
}

TEST(ChartSlots, NextSlotWalksTheDaysInOrderAcrossMidnight) {
  const acquisition::FaxSchedule s = Schedule();
  // The walk can begin at a time when no chart starts: from 23:00 the next start is 2350.
  std::optional<ChartSlot> slot = ChartSlot{0, Utc(4, 23, 0), 0};
  std::vector<std::pair<size_t, std::time_t>> walked;
  for (int i = 0; i < 6; ++i) {
    slot = acquisition::NextSlot(s, slot);
    ASSERT_TRUE(slot);
    walked.emplace_back(slot->chart, slot->start);
    EXPECT_EQ(slot->end - slot->start, s.charts[slot->chart].durationMinutes * 60);
  }
  const std::vector<std::pair<size_t, std::time_t>> expected = {
      {3, Utc(4, 23, 50)}, {0, Utc(5, 0, 5)},   {1, Utc(5, 6, 0)},
      {2, Utc(5, 6, 14)},  {3, Utc(5, 23, 50)}, {0, Utc(6, 0, 5)}};
  EXPECT_EQ(walked, expected);
  EXPECT_FALSE(acquisition::NextSlot(acquisition::FaxSchedule{}, slot));
  // Noon selects its whole UTC day. A chart belongs to the day it starts on, so yesterday's 2350
  // is absent and today's ends on the 6th.
  const auto today = acquisition::SlotsOfDay(s, Utc(5, 12, 0));
  ASSERT_EQ(today.size(), 4u);
  EXPECT_EQ(today.front().start, Utc(5, 0, 5));
  EXPECT_EQ(today.back().end, Utc(6, 0, 10));
}

TEST(ChartNames, SafeNamesAndASuffixWhenTaken) {
  // A run of blanks or punctuation becomes one hyphen, none stays at either end, and CHART is used
  // when nothing is left.
  const std::pair<const char*, const char*> parts[] = {
      {"SURFACE ANALYSIS 00Z", "SURFACE-ANALYSIS-00Z"},
      {"  ../../etc/passwd ", "etc-passwd"},
      {"Wind/Wave (24 HR) — Prognosis", "Wind-Wave-24-HR-Prognosis"},
      {"***", "CHART"},
      {"", "CHART"},
      {"A\nB\tC", "A-B-C"},
  };
  for (const auto& [text, safe] : parts) EXPECT_EQ(acquisition::SafeNamePart(text), safe) << text;
  EXPECT_EQ(acquisition::SafeNamePart(std::string(100, 'x')).size(), 48u);

  const std::string dir = test::TempDir("chart-names").string();
  const std::time_t t = Utc(4, 6, 0);
  const std::string stem = acquisition::ChartStem(dir, t, "Pinneberg DDH", "SEA STATE");
  EXPECT_EQ(stem, dir + "/20270104-0600Z-Pinneberg-DDH-SEA-STATE");
  EXPECT_EQ(acquisition::ChartStem(dir, t, "S", std::nullopt),
            dir + "/20270104-0600Z-S-UNSCHEDULED");
  // Each turn asks for the stem anew: the first leaves S-C.png, the second is given S-C-2 and
  // leaves S-C-2.wav. The next stem ends in 3, so a file of either kind takes a name.
  for (const char* taken : {".png", ".wav"}) {
    test::WriteBytes(acquisition::ChartStem(dir, t, "S", "C") + taken, {1});
  }
  EXPECT_EQ(acquisition::ChartStem(dir, t, "S", "C"), dir + "/20270104-0600Z-S-C-3");
}

}  // namespace
}  // namespace tolma
