#include "acquisition/station/scheduled_station.h"

#include <cstdio>
#include <numbers>

#include "acquisition/station/chart_names.h"
#include "acquisition/station/station_gallery.h"
#include "acquisition/station/station_log.h"
#include "acquisition/station/station_report.h"
#include "base/json_object.h"
#include "base/numeric.h"
#include "engine/run_status.h"

namespace tolma::acquisition {
namespace {

// The published frequency is the assigned one: an upper-sideband receiver
// puts the fax's 1900 Hz centre there with its dial this much lower.
constexpr int64_t kUsbDialOffsetHz = 1900;
// Outcomes older than this are dropped: the page shows today's.
constexpr std::time_t kOutcomesKept = 2 * 24 * 60 * 60;
// A station sends IOC 576 behind the 300 Hz start tone and IOC 288 behind the
// 675 Hz one.
constexpr int kIoc576 = 576;

bool PictureRunning(const Program& program) {
  const engine::RunStatus& s = program.run.status;
  return s.Has(engine::RunStandBy) && !s.Has(engine::RunWaiting);
}

std::string KhzText(int64_t hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f kHz", static_cast<double>(hz) / 1000);
  return text;
}

// The chart's own mode over the parameters the station began with.
void SetChartMode(Program& program, const config::ParameterSet& base, const ScheduledChart& c) {
  config::ParameterSet& p = program.parameters;
  p = base;
  if (c.lpm) p.lineLength = config::LineLengthFromRpm(static_cast<float>(*c.lpm), p.lineLength);
  if (c.ioc) {
    // The 675 Hz tone halves the width by itself where halfWidthOnTone2 is set.
    const bool halved = program.settings.halfWidthOnTone2 != 0 && 2 * *c.ioc <= kIoc576;
    p.pixelsPerLine = TruncInt16(std::round(*c.ioc * std::numbers::pi * (halved ? 2 : 1)));
  }
}

}  // namespace

ScheduledStation::ScheduledStation(FaxSchedule schedule, std::string outDir, platform::Rig* rig)
    : schedule_(std::move(schedule)), outDir_(std::move(outDir)), rig_(rig) {}

void ScheduledStation::Attach(Program& program, std::function<std::time_t()> clock) {
  clock_ = std::move(clock);
  baseParameters_ = program.parameters;
  automatic_ = program.automaticFax;
  program.now = [this] {
    const std::time_t t = clock_();
    std::tm utc{};
    gmtime_r(&t, &utc);
    return utc;
  };
  program.chartStation = this;
  program.station.utc = true;
  listeningHz_ = schedule_.charts.front().frequencyHz;
}

ChartPicture ScheduledStation::PictureStarting() {
  const std::time_t t = clock_();
  ChartPicture c;
  c.station = schedule_.station;
  claimed_ = SlotAt(schedule_, t);
  c.frequencyHz = listeningHz_;
  if (!claimed_) {
    c.stem = ChartStem(outDir_, t, c.station, std::nullopt);
    return c;
  }
  const ScheduledChart& chart = schedule_.charts[claimed_->chart];
  c.chart = ChartTitle(chart);
  c.scheduled = claimed_->start;
  c.frequencyHz = chart.frequencyHz;
  c.lpm = chart.lpm;
  c.ioc = chart.ioc;
  c.area = chart.mapArea;
  c.stem = ChartStem(outDir_, claimed_->start, c.station, c.chart);
  return c;
}

void ScheduledStation::PictureEnded(Program& program) {
  if (claimed_ && !IsRejection(program.run.record.end)) {
    outcomes_[*claimed_] = SlotOutcome::Received;
  }
  claimed_.reset();
  RewriteGallery();
}

void ScheduledStation::MapChart(const Program& program, const std::string& base,
                                StationEvent& event) {
  const ChartPicture& chart = *program.run.record.chart;
  if (mapChart && chart.area) mapChart(program.picture, *chart.area, base, event);
}

void ScheduledStation::Tick(Program& program) {
  const std::time_t now = clock_();
  const bool first = !lastOpened_;
  if (first) lastOpened_ = ChartSlot{0, now - 2 * 24 * 60 * 60, 0};
  for (auto next = NextSlot(schedule_, lastOpened_); next && next->Opens() <= now;
       next = NextSlot(schedule_, lastOpened_)) {
    lastOpened_ = next;
    // A slot that ended before the station began was never listened for.
    if (next->end > now) open_.push_back({*next, false});
  }
  if (first && open_.empty()) {
    // Listen where the next chart comes until then.
    if (auto next = NextSlot(schedule_, lastOpened_)) Prepare(program, *next);
  }
  const bool running = PictureRunning(program);
  for (auto it = open_.begin(); it != open_.end();) {
    if (!it->prepared && !running) {
      Prepare(program, it->slot);
      it->prepared = true;
    }
    const bool decoding = running && claimed_ && *claimed_ == it->slot;
    if (it->slot.end > now || decoding) {
      ++it;
      continue;
    }
    const auto outcome = outcomes_.find(it->slot);
    if (outcome == outcomes_.end() || outcome->second != SlotOutcome::Received) {
      Missed(program, it->slot);
    }
    it = open_.erase(it);
    if (open_.empty() && !running) ListenUnscheduled(program);
  }
  std::erase_if(outcomes_, [now](const auto& o) { return o.first.end < now - kOutcomesKept; });
  if (first) RewriteGallery();
}

void ScheduledStation::Prepare(Program& program, const ChartSlot& slot) {
  // The station began before this slot and is ready for it already.
  if (prepared_ == slot) return;
  prepared_ = slot;
  const ScheduledChart& chart = schedule_.charts[slot.chart];
  // A chart the schedule gives a mode is decoded in it; the automatic fax
  // mode finds the others' from their own start.
  if (automatic_) program.automaticFax = !chart.lpm && !chart.ioc;
  if (!program.automaticFax) SetChartMode(program, baseParameters_, chart);
  listeningHz_ = chart.frequencyHz;
  if (!rig_) return;
  const int64_t dial = chart.frequencyHz - kUsbDialOffsetHz;
  const platform::RigAnswer answer = rig_->TuneUsb(dial);
  JsonObject json;
  json.Add("event", "tuned")
      .Add("chart", ChartTitle(chart))
      .Add("scheduled", Rfc3339(slot.start))
      .Add("frequencyHz", chart.frequencyHz)
      .Add("dialHz", dial)
      .Add("readBackHz", answer.dialHz)
      .Add("rig", rig_->Name());
  if (!answer.error.empty()) json.Add("error", answer.error);
  TellStation(program, json.Text());
  if (answer.dialHz) {
    tell("tuned " + rig_->Name() + " to " + KhzText(dial) + " USB for " + ChartTitle(chart) +
         " on " + KhzText(chart.frequencyHz) + "; the dial reads " + KhzText(*answer.dialHz));
  } else {
    tell(rig_->Name() + " did not answer (" + answer.error + "); listening on for " +
         ChartTitle(chart));
  }
}

// Between slots a broadcast is decoded as the station was started to.
void ScheduledStation::ListenUnscheduled(Program& program) {
  program.parameters = baseParameters_;
  program.automaticFax = automatic_;
}

void ScheduledStation::Missed(Program& program, const ChartSlot& slot) {
  outcomes_[slot] = SlotOutcome::Missed;
  const ScheduledChart& chart = schedule_.charts[slot.chart];
  JsonObject json;
  json.Add("event", "missed")
      .Add("chart", ChartTitle(chart))
      .Add("scheduled", Rfc3339(slot.start))
      .Add("ended", Rfc3339(slot.end))
      .Add("frequencyHz", chart.frequencyHz)
      .Add("lpm", chart.lpm)
      .Add("ioc", chart.ioc);
  TellStation(program, json.Text());
  tell("missed " + ChartTitle(chart) + " of " + Rfc3339(slot.start));
  RewriteGallery();
}

std::vector<SlotReport> ScheduledStation::Today() const {
  return ReportDay(schedule_, clock_ ? clock_() : std::time(nullptr), outcomes_);
}

void ScheduledStation::RewriteGallery() {
  if (auto error = WriteGallery(outDir_, schedule_, Today(), clock_())) {
    tell("the gallery page could not be written: " + *error);
  }
}

}  // namespace tolma::acquisition
