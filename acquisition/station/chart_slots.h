#pragma once

#include <cstddef>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include "acquisition/station/fax_schedule.h"

namespace tolma::acquisition {

// The station listens for a chart from this long before its time: a
// broadcast's start tone and phasing come a little early as often as late.
inline constexpr std::time_t kSlotLeadSeconds = 60;

// One chart of the schedule on one day.
struct ChartSlot {
  size_t chart = 0;       // index into FaxSchedule::charts
  std::time_t start = 0;  // UTC
  std::time_t end = 0;    // start + duration

  std::time_t Opens() const { return start - kSlotLeadSeconds; }
  // The slots of a schedule follow each other in this order.
  bool operator<(const ChartSlot& o) const {
    return start != o.start ? start < o.start : chart < o.chart;
  }
  bool operator==(const ChartSlot& o) const { return start == o.start && chart == o.chart; }
};

// What became of one slot of the schedule.
enum class SlotOutcome { Coming, Listening, Received, Missed };

struct SlotReport {
  ChartSlot slot;
  SlotOutcome outcome = SlotOutcome::Coming;
  bool next = false;  // the first still to come
};

// The first slot after `after` in the order of slots; the earliest of the
// schedule with no `after`. None only for an empty schedule.
std::optional<ChartSlot> NextSlot(const FaxSchedule& schedule,
                                  const std::optional<ChartSlot>& after);

// The slot a picture starting at `t` is: of those listening then (from a
// minute before their time until their end), the one that starts last.
std::optional<ChartSlot> SlotAt(const FaxSchedule& schedule, std::time_t t);

// The slots that start on the UTC day that holds `t`, in order.
std::vector<ChartSlot> SlotsOfDay(const FaxSchedule& schedule, std::time_t t);

// The slots of the UTC day of `now`, in order, with what became of them
// (`outcomes`; a slot not there is coming, or listening while it is open) and
// the first still to come marked next.
std::vector<SlotReport> ReportDay(const FaxSchedule& schedule, std::time_t now,
                                  const std::map<ChartSlot, SlotOutcome>& outcomes);

// The midnight (UTC) that begins the day of `t`.
std::time_t DayStart(std::time_t t);

}  // namespace tolma::acquisition
