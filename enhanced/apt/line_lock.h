#pragma once

#include <cstdint>
#include <optional>

#include "enhanced/apt/line_fit.h"
#include "enhanced/apt/line_record.h"
#include "enhanced/apt/sync_correlator.h"

namespace tolma::enhanced::apt {

// Samples either side of the predicted start searched for each line's peak.
inline constexpr int kPeakWindow = 8;
// Samples kept clear of the oldest held, for the syncs' moves with the clock.
inline constexpr int kMarginSamples = 32;
// Lines a search folds before a lock starts on them.
inline constexpr int kSearchLines = 8;

// The lock on the lines once a search has found them: each line's syncs are
// measured around where a straight-line fit of its neighbours predicts
// them, and a line is placed from the fit over the lines on both sides once
// enough lines after it are measured, so noise on one sync moves nothing.
// Through a fade the lines are carried on the fit and placed once the syncs
// come back; a lock found again after a longer fade goes on with the same
// line numbers, so rows keep their time. Line starts are score peaks, in
// samples (LineMeasurement::start).
//
// Forward progress is a rule: a lock measures and places nothing before
// the last line placed, and a search given up goes on after where it found
// the lines, so no input can make the receiver go over the same lines
// again.
class LineLock {
 public:
  // Lines the lock and the search read back from the newest sample.
  static int LinesHeld();

  void Reset();
  // A search found lines from `start` with `period`; the lines before it
  // that the history still holds are measured too.
  void Start(const SyncTemplate& t, const SampleLevels& h, double start, double period);
  // The history end from which the next line's syncs can be measured.
  int64_t MeasureDue(const SyncTemplate& t) const;
  void Measure(const SyncTemplate& t, const SampleLevels& h);
  // Too many lines without a good sync: the lock is to be given up.
  bool Lost() const;
  // The next line to place, once enough lines after it are measured and it
  // has come in (at the end of the recording: as far as it came in); the
  // lock then counts it placed.
  std::optional<LineFit> NextPlacement(int64_t historyEnd, bool flushing);
  // A lock given up: where a search goes on, just after the last line
  // seen, or past a false lock; never before where this lock was found.
  double RestartAt() const;
  // This lock does not go on from the lines placed before: a new pass.
  bool NewPass() const { return !joined_; }

  // Of every good sync measured since Reset.
  int64_t GoodLines() const { return goodLines_; }
  double QualitySum() const { return qualitySum_; }

 private:
  void Predict(int64_t line);
  // The earliest start a line may have: half a period after the last line
  // placed.
  double Frontier() const;
  std::optional<LineFit> Placement(int64_t line) const;

  LineRecord record_;
  // Lines lockFirst_ .. nextMeasure_ - 1 are measured.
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
  double foundStart_ = 0;  // where the search found this lock's lines
  double anchorStart_ = 0;
  double anchorPeriod_ = 0;
  double prediction_ = 0;  // start of line nextMeasure_
  double predictedPeriod_ = 0;
  double referenceContrast_ = 0;  // sync contrast of the recent good lines
  double qualitySum_ = 0;
  int64_t goodLines_ = 0;
};

}  // namespace tolma::enhanced::apt
