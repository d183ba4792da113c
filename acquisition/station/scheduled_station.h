#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/program.h"
#include "acquisition/station/chart_slots.h"
#include "acquisition/station/fax_schedule.h"
#include "acquisition/station/station_log.h"
#include "platform/rig.h"

namespace tolma::acquisition {

// A fax station that runs by a broadcast schedule on top of stand-by: before
// each chart it tunes the receiver and sets the chart's mode (the schedule's
// Lpm and Ioc, or the automatic fax mode where the station runs it), names each
// picture after the chart it is, logs a slot that passed without one as
// missed, and keeps the gallery page of its folder up to date. Stand-by
// itself (the start tone, the decoding, the saving) runs as ever.
class ScheduledStation : public ChartStation {
 public:
  // `outDir` holds the charts, station.jsonl and index.html; `rig` may be
  // none.
  ScheduledStation(FaxSchedule schedule, std::string outDir, platform::Rig* rig);

  // Makes the program name its pictures by this station, on the UTC clock of
  // the audio being taken.
  void Attach(Program& program, std::function<std::time_t()> clock);

  ChartPicture PictureStarting() override;
  std::string Folder() const override { return outDir_; }
  void PictureEnded(Program& program) override;
  void MapChart(const Program& program, const std::string& base, StationEvent& event) override;

  // After every buffer: opens the slots whose time has come (tuning and
  // setting the mode, once no picture is being decoded) and closes those that
  // ended, a slot without a picture as missed.
  void Tick(Program& program);

  // Today's slots, in order, with what became of them.
  std::vector<SlotReport> Today() const;

  const FaxSchedule& Schedule() const { return schedule_; }

  // Where the station tells what it did besides its log (tolma-cli: stderr).
  std::function<void(const std::string&)> tell = [](const std::string&) {};

  // Writes a chart placed on its area beside its PNG (base + ".tif" with its
  // world file, base + "-map.png" with the coastlines): the map libraries
  // are the program's, not the station's. None: charts are not mapped.
  std::function<void(const picture::PictureStore& chart, const geo::ChartArea& area,
                     const std::string& base, StationEvent& event)>
      mapChart;

 private:
  struct Open {
    ChartSlot slot;
    bool prepared = false;  // tuned and its mode set
  };

  void Prepare(Program& program, const ChartSlot& slot);
  void ListenUnscheduled(Program& program);
  void Missed(Program& program, const ChartSlot& slot);
  void RewriteGallery();

  FaxSchedule schedule_;
  std::string outDir_;
  platform::Rig* rig_;
  std::function<std::time_t()> clock_;
  config::ParameterSet baseParameters_;
  bool automatic_ = false;  // the automatic fax mode decides the charts without a mode
  std::optional<ChartSlot> lastOpened_;
  std::vector<Open> open_;
  std::optional<ChartSlot> claimed_;           // the slot of the picture being decoded
  std::optional<ChartSlot> prepared_;          // the slot tuned for last
  std::map<ChartSlot, SlotOutcome> outcomes_;  // of yesterday and today
  int64_t listeningHz_ = 0;
};

}  // namespace tolma::acquisition
