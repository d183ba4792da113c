#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "enhanced/apt/adaptive_smoother.h"
#include "enhanced/apt/coherent_demodulator.h"
#include "enhanced/apt/line_lock.h"
#include "enhanced/apt/line_queue.h"
#include "enhanced/apt/noise_follower.h"
#include "enhanced/apt/sync_correlator.h"
#include "enhanced/apt/sync_search.h"
#include "enhanced/apt/telemetry_reader.h"
#include "enhanced/receiver.h"

namespace tolma::enhanced::apt {

// The enhanced APT receiver. The subcarrier is demodulated coherently and
// band-limited to the video; the lines are found by folding the sync A and B
// scores of several lines, and from then on a LineLock measures each line's
// syncs and places it, following the clock error without any correction
// factor. The telemetry frame read from the placed lines gives the channel
// ids and, when asked, each channel's white and black (the lines then wait
// for the first frame's wedges); the picture is sharpened and smoothed by as
// much as the noise measured in the lines' flat parts allows.
class AptReceiver final : public Receiver {
 public:
  void Reset(const config::ParameterSet& parameters, const ReceiverOptions& options) override;
  void Process(const float* samples, int32_t count, LineSink& sink) override;
  void Flush(LineSink& sink) override;
  ReceiverStatus Status() const override;

 private:
  enum class Mode { Searching, Tracking };

  void Advance(LineSink& sink);
  void ScheduleNext();
  void Search();
  void Unlock();
  void PlaceReady(LineSink& sink, bool flushing);
  void Place(const LineFit& fit, LineSink& sink);
  // The line's words from the history into levels_, the line starting at
  // time `start`; returns how many came in.
  int ReadWords(const LineFit& fit, double start);
  void Emit(const SmoothedLine& line, LineSink& sink);
  void SendWaiting(LineSink& sink);
  void Send(std::span<float> levels, double start, LineSink& sink);
  void EndRun(LineSink& sink);
  void Normalise(std::span<float> levels) const;

  // From the samples to the levels and the lines found.
  std::optional<CoherentDemodulator> demodulator_;
  SampleLevels history_;
  SyncTemplate template_;
  std::optional<SyncSearch> search_;
  double nominalPeriod_ = 0;
  int64_t samplesIn_ = 0;
  int64_t due_ = 0;  // history end at which Advance has something to do
  Mode mode_ = Mode::Searching;
  int64_t searchFirst_ = 0;
  LineLock lock_;

  // From the lines placed to the picture.
  std::vector<float> levels_;
  TelemetryReader telemetry_;
  NoiseFollower noise_;
  AdaptiveSmoother smoother_;
  bool normalise_ = false;
  bool waitForWedges_ = false;
  LineQueue waiting_;

  ReceiverStatus status_;
};

}  // namespace tolma::enhanced::apt
