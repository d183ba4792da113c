/*
 * Writes a day's slots as text, one line each in the order given, with an arrow before those
 * marked next. A slot refers to its chart by index, so the reports must belong to the very
 * schedule passed in.
 */
#include "acquisition/station/schedule_list.h"

#include <cstdio>

namespace tolma::acquisition {
namespace {

const char* OutcomeWord(SlotOutcome outcome) {
  switch (outcome) {
    case SlotOutcome::Coming:
      return "";
    case SlotOutcome::Listening:
      return ", listening";
    case SlotOutcome::Received:
      return ", received";
    case SlotOutcome::Missed:
      return ", missed";
  }
  return "";
}

}  // namespace

std::string ScheduleListText(const FaxSchedule& schedule, const std::vector<SlotReport>& day) {
  std::string text;
  for (const SlotReport& r : day) {
    const ScheduledChart& c = schedule.charts[r.slot.chart];
    char line[256];
    // Minute 270 prints as 0430Z, and 13882500 Hz as 13882.5 kHz.
    std::snprintf(line, sizeof line, "%s %02d%02dZ  %s, %g kHz, %d min%s\n", r.next ? "->" : "  ",
                  c.minuteOfDay / 60, c.minuteOfDay % 60, ChartTitle(c).c_str(),
                  static_cast<double>(c.frequencyHz) / 1000, c.durationMinutes,
                  OutcomeWord(r.outcome));
    text += line;
  }
  return text;
}

}  // namespace tolma::acquisition
