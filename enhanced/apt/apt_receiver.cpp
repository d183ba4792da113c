#include "enhanced/apt/apt_receiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "enhanced/apt/apt_format.h"

namespace tolma::enhanced::apt {
namespace {

constexpr int kSampleRate = static_cast<int>(config::kNominalSampleRate);
// The video low pass: its -6 dB point and length. Below the 2080 Hz of the
// word rate: from 10 dB down, the noise it takes away is worth more than the
// sharpness of the finest detail.
constexpr double kVideoHz = 1000;
constexpr int kVideoTaps = 15;
// The carrier's phase is averaged over 40 ms: long enough to be clean at
// -3 dB, short enough to follow a subcarrier that is off by a few hertz.
constexpr double kCarrierSeconds = 0.04;
// Sound cards seldom run more than this far off.
constexpr double kMaxClockErrorPpm = 1500;
constexpr int kSearchLines = 8;
// A search that finds nothing moves on by this many lines: the lines it
// skips are measured back from the lines found.
constexpr int kSearchStepLines = 2;
// A fold peak this far above the rest is a lock; in noise alone the best of
// a search seldom passes 6.
constexpr double kFoundStrength = 7;
// Samples either side of the predicted start searched for each line's peak.
constexpr int kPeakWindow = 8;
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
// Samples kept clear of the oldest held, for the syncs' moves with the clock.
constexpr int kMarginSamples = 32;
// Earlier lines measured once a search finds the lines, for the very first one.
constexpr int kBackLines = 4;
// Silence held before the first sample, so that a line starting right at
// the recording's start is searched and measured like any other.
constexpr int kLeadSamples = kMarginSamples + 2 * kPeakWindow;
// A lock found again within this many lines of the last line placed goes on
// with its numbering, and the lines between are placed where the lines on
// either side put them: through a long fade the picture's rows keep their
// time. Past this, the signal is taken for a new pass.
constexpr int kMaxGapLines = 240;
constexpr double kNoiseFollow = 1.0 / 8;
// The video low pass rounds the finest detail, which a clean signal can
// have back: each word gains s times its difference from its neighbours'
// mean, s = kMostSharpening m / (n + m) with m = kSharpenNoise, so that the
// boost fades out as the noise variance n grows.
constexpr double kMostSharpening = 1;
constexpr double kSharpenNoise = 0.002;
// Lines held for the first wedges 8 and 9 when normalising: a frame, then
// wedges 1-9 of the next and the wedge more that confirms it.
constexpr int kWaitLines = kFrameLines + (kBlackWedge + 2) * kLinesPerWedge;
// Words that hold one level across a line: the space beside each picture
// and the telemetry column, less a few words at each end.
constexpr int kFlatMargin = 6;
constexpr std::array<int, 4> kFlatStarts = {kSyncWords, kTelemetryStart, kChannelWords + kSyncWords,
                                            kChannelWords + kTelemetryStart};
constexpr std::array<int, 4> kFlatWords = {kSpaceWords, kTelemetryWords, kSpaceWords,
                                           kTelemetryWords};

// x[w] + s (x[w] - (x[w - 1] + x[w + 1]) / 2) for every word but the two ends.
void SharpenWords(float s, std::span<float> levels) {
  if (levels.size() < 3) return;
  float previous = levels[0];
  for (size_t w = 1; w + 1 < levels.size(); ++w) {
    const float current = levels[w];
    levels[w] = current + s * (current - (previous + levels[w + 1]) / 2);
    previous = current;
  }
}

// The variance of the levels about their mean in each flat part of a line.
double FlatNoise(std::span<const float> levels) {
  double sum = 0;
  for (size_t part = 0; part < kFlatStarts.size(); ++part) {
    const auto first = static_cast<size_t>(kFlatStarts[part] + kFlatMargin);
    const auto count = static_cast<size_t>(kFlatWords[part] - 2 * kFlatMargin);
    double mean = 0, squares = 0;
    for (size_t w = first; w < first + count; ++w) mean += levels[w];
    mean /= static_cast<double>(count);
    for (size_t w = first; w < first + count; ++w)
      squares += (levels[w] - mean) * (levels[w] - mean);
    sum += squares / static_cast<double>(count - 1);
  }
  return sum / static_cast<double>(kFlatStarts.size());
}

// The integral of the levels up to time t: sample n spans n +- 0.5.
double Area(const SampleLevels& h, double t) {
  return h.SumTo(t + 0.5);
}

// One line's noise into a running average that is -1 before any.
void FollowNoise(double noise, double& average) {
  average = average < 0 ? noise : average + (noise - average) * kNoiseFollow;
}

}  // namespace

void AptReceiver::Reset(const config::ParameterSet& /*parameters*/,
                        const ReceiverOptions& options) {
  normalise_ = options.normalise;
  telemetry_.Reset();
  smoother_.Reset(kWordsPerLine);
  waitForWedges_ = normalise_;
  waiting_.Reset(kWordsPerLine, normalise_ ? kWaitLines : 0);
  noise_ = sharpenedNoise_ = -1;
  CoherentDemodulatorDesign design = DesignCoherentDemodulator({.subcarrierHz = kSubcarrierHz,
                                                                .sampleRate = kSampleRate,
                                                                .videoHz = kVideoHz,
                                                                .lowPassTaps = kVideoTaps,
                                                                .carrierSeconds = kCarrierSeconds});
  nominalPeriod_ = kSampleRate / kLinesPerSecond;
  template_ = DesignSyncTemplate(nominalPeriod_, design.lowPass);
  demodulator_.emplace(std::move(design));
  search_.emplace(DesignSyncSearch(nominalPeriod_, kMaxClockErrorPpm, kSearchLines));
  const int heldLines = kHoldLines + kLookaheadLines + kSearchLines + kBackLines + 4;
  history_.Reset(static_cast<int64_t>(heldLines * nominalPeriod_));
  for (int i = 0; i < kLeadSamples; ++i) history_.Push(0);
  record_.Reset(heldLines + 2 * kFitRadius);
  levels_.assign(kWordsPerLine, 0.0f);
  samplesIn_ = 0;
  mode_ = Mode::Searching;
  searchFirst_ = kMarginSamples;
  lockFirst_ = nextMeasure_ = nextPlace_ = 0;
  lastGood_ = firstConfirmed_ = lastConfirmed_ = -1;
  joined_ = false;
  placedLine_ = -1;
  status_ = {};
  status_.lineSamples = nominalPeriod_;
  qualitySum_ = 0;
  goodLines_ = 0;
  ScheduleNext();
}

void AptReceiver::Process(const float* samples, int32_t count, LineSink& sink) {
  const int64_t delay = demodulator_->Delay();
  for (int32_t i = 0; i < count; ++i) {
    const float level = demodulator_->Step(samples[i]);
    // The first outputs belong to the time before the recording.
    if (++samplesIn_ <= delay) continue;
    history_.Push(level);
    if (history_.Count() >= due_) Advance(sink);
  }
}

void AptReceiver::Flush(LineSink& sink) {
  // The demodulator still holds the last samples' levels.
  const int64_t delay = demodulator_->Delay();
  for (int64_t i = 0; i < delay; ++i) {
    const float level = demodulator_->Step(0);
    if (++samplesIn_ <= delay) continue;
    history_.Push(level);
    if (history_.Count() >= due_) Advance(sink);
  }
  PlaceReady(sink, true);
  EndRun(sink);
  SendWaiting(sink);
}

void AptReceiver::Advance(LineSink& sink) {
  while (history_.Count() >= due_) {
    if (mode_ == Mode::Searching) {
      Search();
    } else {
      Measure();
      PlaceReady(sink, false);
      if (nextMeasure_ - 1 - std::max(lastConfirmed_, lockFirst_ + kBackLines) >= kHoldLines) {
        EndRun(sink);
        Unlock();
      }
    }
    ScheduleNext();
  }
}

void AptReceiver::ScheduleNext() {
  if (mode_ == Mode::Searching) {
    due_ = searchFirst_ + search_->Span(template_) + 1;
  } else {
    due_ = static_cast<int64_t>(std::ceil(prediction_)) + kPeakWindow + 2 + template_.span;
  }
}

void AptReceiver::Search() {
  const SyncFound found = search_->Find(template_, history_, searchFirst_);
  if (found.strength >= kFoundStrength) {
    StartLock(static_cast<double>(found.start), found.period);
  } else {
    searchFirst_ += static_cast<int64_t>(kSearchStepLines * nominalPeriod_);
  }
}

void AptReceiver::StartLock(double start, double period) {
  int back = 0;
  while (back < kBackLines &&
         start - (back + 1) * period - kPeakWindow - kMarginSamples >= history_.Oldest())
    ++back;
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
    telemetry_.Break();
  }
  nextMeasure_ = lockFirst_;
  lastGood_ = firstConfirmed_ = lastConfirmed_ = -1;
  anchorPeriod_ = period;
  mode_ = Mode::Tracking;
  predictedPeriod_ = period;
  // The strongest sync among the lines found sets the contrast to expect.
  const int bShift = SyncBShift(template_, period);
  referenceContrast_ = 0;
  for (int j = 0; j < kSearchLines; ++j) {
    const SyncReading r = ReadSync(template_, history_, std::lround(start + j * period), bShift);
    if (r.quality >= kGoodQuality)
      referenceContrast_ = std::max(referenceContrast_, r.white - r.black);
  }
  Predict(nextMeasure_);
}

void AptReceiver::Predict(int64_t line) {
  if (const auto fit = FitLines(record_, line, lockFirst_, line - 1, 2 * kFitRadius)) {
    prediction_ = fit->start;
    predictedPeriod_ = fit->period;
  } else if (lastGood_ >= 0) {
    prediction_ = record_[lastGood_].start + static_cast<double>(line - lastGood_) * anchorPeriod_;
  } else {
    prediction_ = anchorStart_ + static_cast<double>(line - lockFirst_) * anchorPeriod_;
  }
}

void AptReceiver::Measure() {
  const auto centre = static_cast<int64_t>(std::lround(prediction_));
  const int bShift = SyncBShift(template_, predictedPeriod_);
  double best = -1e300, before = 0, after = 0;
  int64_t peak = centre;
  for (int64_t p = centre - kPeakWindow; p <= centre + kPeakWindow; ++p) {
    const double s = LineScore(template_, history_, p, bShift);
    if (s > best) {
      best = s;
      peak = p;
    }
  }
  before = LineScore(template_, history_, peak - 1, bShift);
  after = LineScore(template_, history_, peak + 1, bShift);
  const double curvature = before - 2 * best + after;
  const double offset =
      curvature < 0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0;
  const SyncReading reading = ReadSync(template_, history_, peak, bShift);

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

std::optional<LineFit> AptReceiver::Placement(int64_t line) const {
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

void AptReceiver::PlaceReady(LineSink& sink, bool flushing) {
  if (mode_ != Mode::Tracking || firstConfirmed_ < 0) return;
  if (!joined_) nextPlace_ = std::max(nextPlace_, firstConfirmed_);
  while (nextPlace_ <= lastConfirmed_ &&
         (flushing || nextPlace_ + kLookaheadLines < nextMeasure_)) {
    // At the end of the recording a line is placed as far as it came in.
    const auto fit = Placement(nextPlace_);
    const double needed = flushing ? 1 : fit ? fit->period + 1 : 0;
    if (!fit || fit->start + needed >= static_cast<double>(history_.Count())) return;
    Place(nextPlace_, sink);
    ++nextPlace_;
  }
}

void AptReceiver::Place(int64_t line, LineSink& sink) {
  const LineFit fit = *Placement(line);
  placed_ = fit;
  placedLine_ = line;
  // The score peaks half a sample after the line's edge (sample n spans n +- 0.5).
  const double start = fit.start - 0.5;
  const double samplesPerWord = fit.period / kWordsPerLine;
  const double contrast = fit.white - fit.black;
  const double gain = contrast > 0 ? 1 / (contrast * samplesPerWord) : 0;
  // Words past the last sample, of a line cut off by the recording's end, are
  // black, and so is a line of a long gap that is no longer held.
  const auto last = start >= static_cast<double>(history_.Oldest())
                        ? static_cast<double>(history_.Count() - 1)
                        : -std::numeric_limits<double>::infinity();
  int received = 0;
  double area0 = start + samplesPerWord <= last ? Area(history_, start) : 0;
  for (int w = 0; w < kWordsPerLine; ++w) {
    const double x1 = start + (w + 1) * samplesPerWord;
    if (x1 <= last) {
      const double area1 = Area(history_, x1);
      levels_[static_cast<size_t>(w)] =
          static_cast<float>((area1 - area0 - fit.black * samplesPerWord) * gain);
      area0 = area1;
      received = w + 1;
    } else {
      levels_[static_cast<size_t>(w)] = 0.0f;
    }
  }
  telemetry_.AddLine(levels_);
  if (received == kWordsPerLine) FollowNoise(FlatNoise(levels_), noise_);
  // Nothing is sharpened before a whole line has measured the noise.
  const double sharpening =
      noise_ < 0 ? 0.0 : kMostSharpening * kSharpenNoise / (noise_ + kSharpenNoise);
  SharpenWords(static_cast<float>(sharpening),
               std::span<float>(levels_).first(static_cast<size_t>(received)));
  // The smoothing weighs the noise as sharpened.
  if (received == kWordsPerLine) FollowNoise(FlatNoise(levels_), sharpenedNoise_);
  status_.lineSamples = fit.period;
  status_.clockErrorPpm = (fit.period / nominalPeriod_ - 1) * 1e6;
  if (const auto ready =
          smoother_.Push(levels_, received, static_cast<int64_t>(std::ceil(start)) - kLeadSamples,
                         std::max(sharpenedNoise_, 0.0)))
    Emit(*ready, sink);
}

void AptReceiver::EndRun(LineSink& sink) {
  if (const auto ready = smoother_.End()) Emit(*ready, sink);
}

void AptReceiver::Emit(const SmoothedLine& line, LineSink& sink) {
  // To normalise, the lines wait for the first wedges 8 and 9, for as long
  // as a frame can take to come round.
  if (waitForWedges_ && !telemetry_.HaveLevels()) {
    if (!waiting_.Full()) {
      waiting_.Push(line.levels, line.startSample);
      return;
    }
    waitForWedges_ = false;
  }
  SendWaiting(sink);
  Send(line.levels, line.startSample, sink);
}

void AptReceiver::SendWaiting(LineSink& sink) {
  while (!waiting_.Empty()) {
    Send(waiting_.FrontLevels(), waiting_.FrontStart(), sink);
    waiting_.Pop();
  }
}

void AptReceiver::Send(std::span<float> levels, int64_t startSample, LineSink& sink) {
  if (normalise_ && telemetry_.HaveLevels()) Normalise(levels);
  PlacedLine placed;
  placed.levels = levels.data();
  placed.count = static_cast<int32_t>(levels.size());
  placed.startSample = startSample;
  if (!status_.synced) {
    status_.synced = true;
    status_.firstSyncSample = placed.startSample;
  }
  sink.Line(placed);
}

void AptReceiver::Normalise(std::span<float> levels) const {
  for (int c = 0; c < TelemetryReader::kChannels; ++c) {
    const WedgeLevels& w = telemetry_.Levels()[static_cast<size_t>(c)];
    const double gain = 1 / (w.white - w.black);
    const auto first = levels.begin() + c * kChannelWords;
    std::transform(first, first + kChannelWords, first,
                   [&](float v) { return static_cast<float>((v - w.black) * gain); });
  }
}

void AptReceiver::Unlock() {
  // Search again from just after the last line seen, or past a false lock.
  const double restart = lastConfirmed_ >= 0 ? record_[lastConfirmed_].start + anchorPeriod_ / 2
                                             : anchorStart_ + anchorPeriod_;
  searchFirst_ = std::max(history_.Oldest() + kMarginSamples, static_cast<int64_t>(restart));
  mode_ = Mode::Searching;
}

ReceiverStatus AptReceiver::Status() const {
  ReceiverStatus s = status_;
  s.channelIds = telemetry_.ChannelIds();
  if (goodLines_ > 0) {
    // Correlation r of signal and template: signal to noise r^2 / (1 - r^2).
    const double r = std::min(qualitySum_ / goodLines_, 0.9999);
    s.signalLevel = static_cast<float>(10 * std::log10(r * r / (1 - r * r)));
  }
  return s;
}

}  // namespace tolma::enhanced::apt
