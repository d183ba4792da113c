#include "enhanced/apt/line_lock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolma::enhanced::apt {
namespace {

// Sync correlation from which a line's start enters the fits.
constexpr double kGoodQuality = 0.3;
// A sync this far from where its neighbours put it is taken for noise: a
// noise peak may lie anywhere in the window, the syncs of even a very weak
// pass lie within a sample of the fit.
constexpr double kGoodDeviation = 2.5;
// Noise peaks have a fraction of the syncs' contrast: a line is only taken
// with at least this share of the recent good lines' contrast, which follows
// slow fading.
constexpr double kContrastShare = 0.5;
constexpr double kContrastFollow = 1.0 / 8;
// Lines measured after a line before it is placed, the fit's half width, and
// the lines without a good sync after which the lock is given up.
constexpr int kLookaheadLines = 12;
constexpr int kFitRadius = 16;
constexpr int kHoldLines = 24;
// Earlier lines measured once a search finds the lines, for the very first one.
constexpr int kBackLines = 4;
// A lock found again within this many lines of the last line placed goes on
// with its numbering, and the lines between are placed where the lines on
// either side put them: through a long fade the picture's rows keep their
// time. Past this, the signal is taken for a new pass.
constexpr int kMaxGapLines = 240;

}  // namespace

int LineLock::LinesHeld() {
  return kHoldLines + kLookaheadLines + kSearchLines + kBackLines + 4;
}

void LineLock::Reset() {
  record_.Reset(LinesHeld() + 2 * kFitRadius);
  lockFirst_ = nextMeasure_ = nextPlace_ = 0;
  lastGood_ = firstConfirmed_ = lastConfirmed_ = -1;
  joined_ = false;
  placedLine_ = -1;
  qualitySum_ = 0;
  goodLines_ = 0;
}

void LineLock::Start(const SyncTemplate& t, const SampleLevels& h, double start, double period) {
  // Back as far as the history holds, and no further than the lines placed.
  int back = 0;
  while (back < kBackLines &&
         start - (back + 1) * period - kPeakWindow - kMarginSamples >= h.Oldest() &&
         start - (back + 1) * period >= Frontier())
    ++back;
  foundStart_ = start;
  anchorStart_ = start - back * period;
  // The fits read only what this lock measures, from lockFirst_ on, so line
  // numbers may go on through the gap, whose lines are never measured.
  const int64_t gap = placedLine_ < 0 ? 0 : std::lround((anchorStart_ - placed_.start) / period);
  joined_ = gap >= 1 && gap <= kMaxGapLines;
  if (joined_) {
    lockFirst_ = placedLine_ + gap;
    nextPlace_ = placedLine_ + 1;
  } else {
    lockFirst_ = nextMeasure_ + kFitRadius;
    nextPlace_ = lockFirst_;
  }
  nextMeasure_ = lockFirst_;
  lastGood_ = firstConfirmed_ = lastConfirmed_ = -1;
  anchorPeriod_ = period;
  predictedPeriod_ = period;
  // The strongest sync among the lines found sets the contrast to expect.
  const int bShift = SyncBShift(t, period);
  referenceContrast_ = 0;
  for (int j = 0; j < kSearchLines; ++j) {
    const SyncReading r = ReadSync(t, h, std::lround(start + j * period), bShift);
    if (r.quality >= kGoodQuality)
      referenceContrast_ = std::max(referenceContrast_, r.white - r.black);
  }
  Predict(nextMeasure_);
}

double LineLock::Frontier() const {
  return placedLine_ < 0 ? -std::numeric_limits<double>::infinity()
                         : placed_.start + placed_.period / 2;
}

int64_t LineLock::MeasureDue(const SyncTemplate& t) const {
  return static_cast<int64_t>(std::ceil(prediction_)) + kPeakWindow + 2 + t.span;
}

void LineLock::Predict(int64_t line) {
  if (const auto fit = FitLines(record_, line, lockFirst_, line - 1, 2 * kFitRadius)) {
    prediction_ = fit->start;
    predictedPeriod_ = fit->period;
  } else if (lastGood_ >= 0) {
    prediction_ = record_[lastGood_].start + static_cast<double>(line - lastGood_) * anchorPeriod_;
  } else {
    prediction_ = anchorStart_ + static_cast<double>(line - lockFirst_) * anchorPeriod_;
  }
}

void LineLock::Measure(const SyncTemplate& t, const SampleLevels& h) {
  const auto centre = static_cast<int64_t>(std::lround(prediction_));
  const int bShift = SyncBShift(t, predictedPeriod_);
  double best = -1e300;
  int64_t peak = centre;
  for (int64_t p = centre - kPeakWindow; p <= centre + kPeakWindow; ++p) {
    const double s = LineScore(t, h, p, bShift);
    if (s > best) {
      best = s;
      peak = p;
    }
  }
  const double before = LineScore(t, h, peak - 1, bShift);
  const double after = LineScore(t, h, peak + 1, bShift);
  const double curvature = before - 2 * best + after;
  const double offset =
      curvature < 0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0;
  const SyncReading reading = ReadSync(t, h, peak, bShift);

  LineMeasurement& m = record_[nextMeasure_];
  m.start = static_cast<double>(peak) + offset;
  m.quality = reading.quality;
  m.white = reading.white;
  m.black = reading.black;
  const double contrast = reading.white - reading.black;
  m.good = reading.quality >= kGoodQuality && contrast >= kContrastShare * referenceContrast_ &&
           contrast > 0 && std::abs(m.start - prediction_) <= kGoodDeviation;
  if (m.good) {
    referenceContrast_ += (contrast - referenceContrast_) * kContrastFollow;
    lastGood_ = nextMeasure_;
    const int64_t previous = nextMeasure_ - 1;
    if (previous >= lockFirst_ && record_[previous].good) {
      if (firstConfirmed_ < 0) firstConfirmed_ = previous;
      lastConfirmed_ = nextMeasure_;
    }
    qualitySum_ += reading.quality;
    ++goodLines_;
  }
  ++nextMeasure_;
  Predict(nextMeasure_);
}

bool LineLock::Lost() const {
  return nextMeasure_ - 1 - std::max(lastConfirmed_, lockFirst_ + kBackLines) >= kHoldLines;
}

std::optional<LineFit> LineLock::Placement(int64_t line) const {
  const int64_t last = nextMeasure_ - 1;
  if (line < lockFirst_) {
    // In the gap before a lock found again: on from the nearer side.
    const std::optional<LineFit> after = Placement(lockFirst_);
    if (!after) return std::nullopt;
    const bool fromBefore = line - placedLine_ < lockFirst_ - line;
    LineFit fit = fromBefore ? placed_ : *after;
    fit.start += static_cast<double>(line - (fromBefore ? placedLine_ : lockFirst_)) * fit.period;
    return fit;
  }
  if (auto fit = FitLines(record_, line, lockFirst_, last, kFitRadius)) return fit;
  if (auto fit = FitLines(record_, line, lockFirst_, last, 4 * kFitRadius)) return fit;
  if (lastGood_ < 0) return std::nullopt;
  // One good sync alone: its start and the period of the search.
  const LineMeasurement& m = record_[lastGood_];
  return LineFit{m.start + static_cast<double>(line - lastGood_) * anchorPeriod_, anchorPeriod_,
                 m.white, m.black};
}

std::optional<LineFit> LineLock::NextPlacement(int64_t historyEnd, bool flushing) {
  if (firstConfirmed_ < 0) return std::nullopt;
  if (!joined_) nextPlace_ = std::max(nextPlace_, firstConfirmed_);
  std::optional<LineFit> fit;
  for (;; ++nextPlace_) {
    if (nextPlace_ > lastConfirmed_ || !(flushing || nextPlace_ + kLookaheadLines < nextMeasure_))
      return std::nullopt;
    fit = Placement(nextPlace_);
    // A line that the fit puts before the last one placed is passed over,
    // not placed a second time.
    if (!fit || fit->start >= Frontier()) break;
  }
  const double needed = flushing ? 1 : fit ? fit->period + 1 : 0;
  if (!fit || fit->start + needed >= static_cast<double>(historyEnd)) return std::nullopt;
  placed_ = *fit;
  placedLine_ = nextPlace_;
  ++nextPlace_;
  return fit;
}

double LineLock::RestartAt() const {
  const double seen = lastConfirmed_ >= 0 ? record_[lastConfirmed_].start + anchorPeriod_ / 2
                                          : anchorStart_ + anchorPeriod_;
  return std::max({seen, foundStart_ + anchorPeriod_ / 2, Frontier()});
}

}  // namespace tolma::enhanced::apt
