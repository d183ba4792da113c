/*
 * Turns a daily schedule into dated slots and answers which one is next, which one a moment
 * belongs to and how a day stands. SlotOn lays one chart on one day, and the other functions try
 * it on the days that can matter and compare the results by start, then by chart index. Nothing is
 * stored here: the outcomes come from the caller.
 */
#include "acquisition/station/chart_slots.h"

#include <algorithm>

namespace tolma::acquisition {
namespace {

constexpr std::time_t kDay = 24 * 60 * 60;

// Minute 360 with 20 minutes runs from 06:00 to 06:20; a late chart may end on the next day.
ChartSlot SlotOn(const FaxSchedule& schedule, size_t chart, std::time_t day) {
  const ScheduledChart& c = schedule.charts[chart];
  const std::time_t start = day + std::time_t{c.minuteOfDay} * 60;
  return ChartSlot{chart, start, start + std::time_t{c.durationMinutes} * 60};
}

}  // namespace

std::time_t DayStart(std::time_t t) {
  // The remainder is negative for times before 1970: -1 gives -1, corrected to 86399, so the day
  // starts at -86400.
  const std::time_t into = t % kDay;
  return t - (into < 0 ? into + kDay : into);
}

std::optional<ChartSlot> NextSlot(const FaxSchedule& schedule,
                                  const std::optional<ChartSlot>& after) {
  std::optional<ChartSlot> best;
  // Without `after` the charts are laid on day 0, so the result tells the earliest time of day,
  // not a coming date.
  const std::time_t day = after ? DayStart(after->start) : 0;
  for (size_t i = 0; i < schedule.charts.size(); ++i) {
    // A chart's next slot is on the day of `after` or the one after it.
    for (const std::time_t d : {day, day + kDay}) {
      const ChartSlot slot = SlotOn(schedule, i, d);
      // Strictly later, so a chart that is itself `after` moves on to its slot of the next day.
      if (after && !(*after < slot)) continue;
      if (!best || slot < *best) best = slot;
      break;
    }
  }
  return best;
}

std::optional<ChartSlot> SlotAt(const FaxSchedule& schedule, std::time_t t) {
  std::optional<ChartSlot> best;
  // A slot that holds t began at most a day before it (a chart lasts a day
  // at most) and opens at most a minute after it.
  for (const std::time_t d : {DayStart(t) - kDay, DayStart(t), DayStart(t) + kDay}) {
    for (size_t i = 0; i < schedule.charts.size(); ++i) {
      const ChartSlot slot = SlotOn(schedule, i, d);
      // Slots can overlap through the early opening. With charts at 06:00 to 06:20 and 06:20 to
      // 06:40, a picture at 06:19:30 fits both and goes to the second.
      if (slot.Opens() <= t && t < slot.end && (!best || *best < slot)) best = slot;
    }
  }
  return best;
}

std::vector<ChartSlot> SlotsOfDay(const FaxSchedule& schedule, std::time_t t) {
  std::vector<ChartSlot> slots;
  for (size_t i = 0; i < schedule.charts.size(); ++i) {
    slots.push_back(SlotOn(schedule, i, DayStart(t)));
  }
  std::sort(slots.begin(), slots.end());
  return slots;
}

std::vector<SlotReport> ReportDay(const FaxSchedule& schedule, std::time_t now,
                                  const std::map<ChartSlot, SlotOutcome>& outcomes) {
  std::vector<SlotReport> reports;
  bool nextMarked = false;
  for (const ChartSlot& slot : SlotsOfDay(schedule, now)) {
    SlotReport r{slot, SlotOutcome::Coming, false};
    if (const auto it = outcomes.find(slot); it != outcomes.end()) r.outcome = it->second;
    // An outcome already recorded, such as Received, is not overwritten while the slot is still
    // open.
    if (r.outcome == SlotOutcome::Coming && slot.Opens() <= now && now < slot.end) {
      r.outcome = SlotOutcome::Listening;
    }
    // A slot in its lead minute is Listening by now, so the mark goes to a later one.
    if (r.outcome == SlotOutcome::Coming && slot.start > now && !nextMarked) {
      r.next = nextMarked = true;
    }
    reports.push_back(r);
  }
  return reports;
}

}  // namespace tolma::acquisition
