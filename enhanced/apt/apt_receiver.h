#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "enhanced/apt/adaptive_smoother.h"
#include "enhanced/apt/coherent_demodulator.h"
#include "enhanced/apt/line_fit.h"
#include "enhanced/apt/line_queue.h"
#include "enhanced/apt/line_record.h"
#include "enhanced/apt/sync_correlator.h"
#include "enhanced/apt/sync_search.h"
#include "enhanced/apt/telemetry_reader.h"
#include "enhanced/receiver.h"

namespace tolma::enhanced::apt {

// The enhanced APT receiver. The subcarrier is demodulated coherently and
// band-limited to the video; the lines are found by folding the sync A and B
// scores of several lines, then each line's syncs are measured around where
// a straight-line fit of its neighbours puts it. The lines are placed from
// that fit over the lines on both sides, so noise on one sync moves nothing
// and the clock error is followed without any correction factor. Lines wait
// for the measurements of a few lines after them; through a fade they are
// carried on the fit and placed once the syncs come back, and a lock found
// again after a longer fade goes on with the same line numbers, so rows
// keep their time. The telemetry frame read from the placed lines gives the
// channel ids and, when asked, each channel's white and black (the lines
// then wait for the first frame's wedges); the picture is smoothed by as
// much as the noise measured in the lines' flat parts asks.
class AptReceiver final : public Receiver {
 public:
  void Reset(const config::ParameterSet& parameters, const ReceiverOptions& options) override;
  void Process(const float* samples, int32_t count, LineSink& sink) override;
  void Flush(LineSink& sink) override;
  ReceiverStatus Status() const override;

 private:
  enum class Mode { Searching, Tracking };

  void Advance(LineSink& sink);
  void Search();
  void StartLock(double start, double period);
  void Measure();
  void Predict(int64_t line);
  std::optional<LineFit> Placement(int64_t line) const;
  void PlaceReady(LineSink& sink, bool flushing);
  void Place(int64_t line, LineSink& sink);
  void Emit(const SmoothedLine& line, LineSink& sink);
  void SendWaiting(LineSink& sink);
  void Send(std::span<float> levels, int64_t startSample, LineSink& sink);
  void EndRun(LineSink& sink);
  void Normalise(std::span<float> levels) const;
  void Unlock();
  void ScheduleNext();

  std::optional<CoherentDemodulator> demodulator_;
  SyncTemplate template_;
  std::optional<SyncSearch> search_;
  SampleLevels history_;
  LineRecord record_;
  std::vector<float> levels_;
  TelemetryReader telemetry_;
  AdaptiveSmoother smoother_;
  bool waitForWedges_ = false;
  LineQueue waiting_;
  // Variance of the levels where the line is flat, averaged, before and after
  // the sharpening; -1 before any.
  double noise_ = -1;
  double sharpenedNoise_ = -1;
  bool normalise_ = false;
  double nominalPeriod_ = 0;
  int64_t samplesIn_ = 0;
  int64_t due_ = 0;  // history end at which Advance has something to do

  Mode mode_ = Mode::Searching;
  int64_t searchFirst_ = 0;
  // The current lock: lines lockFirst_ .. nextMeasure_ - 1 are measured.
  int64_t lockFirst_ = 0;
  int64_t nextMeasure_ = 0;
  int64_t lastGood_ = -1;
  // Good lines next to another good one: noise now and then passes for one
  // sync, seldom for two in a row, so only these open and close the lines
  // placed.
  int64_t firstConfirmed_ = -1;
  int64_t lastConfirmed_ = -1;
  int64_t nextPlace_ = 0;
  bool joined_ = false;      // this lock goes on from the lines placed before it
  int64_t placedLine_ = -1;  // the last line placed, and where
  LineFit placed_;
  double anchorStart_ = 0;
  double anchorPeriod_ = 0;
  double prediction_ = 0;  // start of line nextMeasure_
  double predictedPeriod_ = 0;
  double referenceContrast_ = 0;  // sync contrast of the recent good lines

  ReceiverStatus status_;
  double qualitySum_ = 0;
  int64_t goodLines_ = 0;
};

}  // namespace tolma::enhanced::apt
