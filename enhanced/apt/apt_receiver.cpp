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
// A search that finds nothing moves on by this many lines: the lines it
// skips are measured back from the lines found.
constexpr int kSearchStepLines = 2;
// A fold peak this far above the rest is a lock; in noise alone the best of
// a search seldom passes 6.
constexpr double kFoundStrength = 7;
// Silence held before the first sample, so that a line starting right at
// the recording's start is searched and measured like any other.
constexpr int kLeadSamples = kMarginSamples + 2 * kPeakWindow;
// Lines held for the first wedges 8 and 9 when normalising: a frame, then
// wedges 1-9 of the next and the wedge more that confirms it.
constexpr int kWaitLines = kFrameLines + (kBlackWedge + 2) * kLinesPerWedge;

// The integral of the levels up to time t: sample n spans n +- 0.5.
double Area(const SampleLevels& h, double t) {
  return h.SumTo(t + 0.5);
}

}  // namespace

void AptReceiver::Reset(const config::ParameterSet& /*parameters*/,
                        const ReceiverOptions& options) {
  normalise_ = options.normalise;
  telemetry_.Reset();
  smoother_.Reset(kWordsPerLine);
  waitForWedges_ = normalise_;
  waiting_.Reset(kWordsPerLine, normalise_ ? kWaitLines : 0);
  noise_.Reset();
  CoherentDemodulatorDesign design = DesignCoherentDemodulator({.subcarrierHz = kSubcarrierHz,
                                                                .sampleRate = kSampleRate,
                                                                .videoHz = kVideoHz,
                                                                .lowPassTaps = kVideoTaps,
                                                                .carrierSeconds = kCarrierSeconds});
  nominalPeriod_ = kSampleRate / kLinesPerSecond;
  template_ = DesignSyncTemplate(nominalPeriod_, design.lowPass);
  demodulator_.emplace(std::move(design));
  search_.emplace(DesignSyncSearch(nominalPeriod_, kMaxClockErrorPpm, kSearchLines));
  history_.Reset(static_cast<int64_t>(LineLock::LinesHeld() * nominalPeriod_));
  for (int i = 0; i < kLeadSamples; ++i) history_.Push(0);
  lock_.Reset();
  levels_.assign(kWordsPerLine, 0.0f);
  samplesIn_ = 0;
  mode_ = Mode::Searching;
  searchFirst_ = kMarginSamples;
  status_ = {};
  status_.lineSamples = nominalPeriod_;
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
      lock_.Measure(template_, history_);
      PlaceReady(sink, false);
      if (lock_.Lost()) {
        EndRun(sink);
        Unlock();
      }
    }
    ScheduleNext();
  }
}

void AptReceiver::ScheduleNext() {
  due_ = mode_ == Mode::Searching ? searchFirst_ + search_->Span(template_) + 1
                                  : lock_.MeasureDue(template_);
}

void AptReceiver::Search() {
  const SyncFound found = search_->Find(template_, history_, searchFirst_);
  if (found.strength >= kFoundStrength) {
    lock_.Start(template_, history_, static_cast<double>(found.start), found.period);
    if (lock_.NewPass()) telemetry_.Break();
    mode_ = Mode::Tracking;
  } else {
    searchFirst_ += static_cast<int64_t>(kSearchStepLines * nominalPeriod_);
  }
}

void AptReceiver::Unlock() {
  searchFirst_ =
      std::max(history_.Oldest() + kMarginSamples, static_cast<int64_t>(lock_.RestartAt()));
  mode_ = Mode::Searching;
}

void AptReceiver::PlaceReady(LineSink& sink, bool flushing) {
  if (mode_ != Mode::Tracking) return;
  while (const auto fit = lock_.NextPlacement(history_.Count(), flushing)) Place(*fit, sink);
}

void AptReceiver::Place(const LineFit& fit, LineSink& sink) {
  // The score peaks half a sample after the line's edge (sample n spans n +- 0.5).
  const double start = fit.start - 0.5;
  const int received = ReadWords(fit, start);
  telemetry_.AddLine(levels_);
  noise_.Sharpen(levels_, received);
  status_.lineSamples = fit.period;
  status_.clockErrorPpm = (fit.period / nominalPeriod_ - 1) * 1e6;
  if (const auto ready =
          smoother_.Push(levels_, received, start - kLeadSamples, noise_.SharpenedNoise()))
    Emit(*ready, sink);
}

int AptReceiver::ReadWords(const LineFit& fit, double start) {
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
  return received;
}

void AptReceiver::EndRun(LineSink& sink) {
  if (const auto ready = smoother_.End()) Emit(*ready, sink);
}

void AptReceiver::Emit(const SmoothedLine& line, LineSink& sink) {
  // To normalise, the lines wait for the first wedges 8 and 9, for as long
  // as a frame can take to come round.
  if (waitForWedges_ && !telemetry_.HaveLevels()) {
    if (!waiting_.Full()) {
      waiting_.Push(line.levels, line.start);
      return;
    }
    waitForWedges_ = false;
  }
  SendWaiting(sink);
  Send(line.levels, line.start, sink);
}

void AptReceiver::SendWaiting(LineSink& sink) {
  while (!waiting_.Empty()) {
    Send(waiting_.FrontLevels(), waiting_.FrontStart(), sink);
    waiting_.Pop();
  }
}

void AptReceiver::Send(std::span<float> levels, double start, LineSink& sink) {
  if (normalise_ && telemetry_.HaveLevels()) Normalise(levels);
  PlacedLine placed;
  placed.levels = levels.data();
  placed.count = static_cast<int32_t>(levels.size());
  placed.startSample = static_cast<int64_t>(std::ceil(start));
  placed.start = start;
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

ReceiverStatus AptReceiver::Status() const {
  ReceiverStatus s = status_;
  s.channelIds = telemetry_.ChannelIds();
  if (lock_.GoodLines() > 0) {
    // Correlation r of signal and template: signal to noise r^2 / (1 - r^2).
    const double r = std::min(lock_.QualitySum() / static_cast<double>(lock_.GoodLines()), 0.9999);
    s.signalLevel = static_cast<float>(10 * std::log10(r * r / (1 - r * r)));
  }
  return s;
}

}  // namespace tolma::enhanced::apt
