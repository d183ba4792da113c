#include "enhanced/fax/fax_receiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "config/parameter_codes.h"
#include "engine/picture_geometry.h"
#include "enhanced/fax/alternation.h"
#include "enhanced/fax/fax_receiver_limits.h"

namespace tolma::enhanced::fax {
namespace {

// The discriminator's channel: the tone's swing and this much on either
// side. Narrower than the picture's FM sidebands, which costs a little
// sharpness in a clean signal, but the noise that reaches the discriminator
// decides the picture from 10 dB down, and a tuning offset of 100 Hz still
// passes.
constexpr double kSidebandHz = 300;
// Line periods outside these give no line: nothing a fax sends, and the
// history would grow without need.
constexpr double kShortestLineSeconds = 0.05;
constexpr double kLongestLineSeconds = 2.5;
// A shift narrower than this tells black from white by less than the noise
// of the discriminator.
constexpr double kNarrowestShiftHz = 10;
// Levels are kept this far past black and white: noise may carry a level
// there and the means must see it, a click no further.
constexpr double kLowestLevel = -0.5;
constexpr double kHighestLevel = 1.5;

// Locked: a mark that counts for the fit.
constexpr double kTrackScore = 0.25;
// Lines measured ahead of the line placed, so the fit sees both sides of
// it; as many as this keeps the first lines after the phasing, placed when
// few picture marks are in, straight with the rest.
constexpr int kLookahead = 10;
// The automatic mode places lines later still, once a chart is under way: a
// new phasing is taken only once it has lasted kLeastRephasingLines, and the
// search sees it a finding or two after it began, by when none of it may
// have been placed.
constexpr int kAutomaticLookahead = kLookahead + 2 * kLeastRephasingLines;
// The usual discriminator power of the marks follows slow fading.
constexpr double kPowerFollow = 0.01;
// The stop tone alternates black and white at this rate; lines in a row
// where most of the line alternates at a tenth of the full swing end the
// picture. The narrow channel and fading leave a tone about a fifth.
constexpr double kStopToneHz = 450;
constexpr double kStopToneLevel = 0.05;
constexpr double kStopToneShare = 0.7;
constexpr int kStopToneLines = 3;
// Lines of levels kept: the run that locks, the lookahead and some slack.
constexpr int kHistoryLines = std::max(kMarkedLinesToLock, kUndecidedLines + 1) + kLookahead + 8;
// The automatic mode: the slowest line it keeps levels for, the span of a
// start-tone reading and how many of them tell the IOC.
constexpr double kSlowestLineSeconds = 1;
constexpr double kStretchSeconds = 0.1;
constexpr int kStartToneReadings = 5;

double Clamp(double v, double lo, double hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

void FaxReceiver::Reset(const config::ParameterSet& parameters, const ReceiverOptions& options) {
  const double rate = config::kNominalSampleRate;
  const double lineSamples =
      static_cast<double>(parameters.lineLength) / parameters.subcarrierHz * rate;
  blackHz_ = parameters.blackHz;
  shiftHz_ = parameters.shiftHz;
  decimation_ = kDecimation;
  const double centreHz = blackHz_ + shiftHz_ / 2;
  const double halfBandwidth = std::fabs(shiftHz_) / 2 + kSidebandHz;
  // As many levels a line as the picture has pixels.
  const int pixels =
      std::clamp<int>(parameters.pixelsPerLine, engine::kMinPictureWidth, engine::kMaxPictureWidth);
  active_ = std::isfinite(lineSamples) && lineSamples >= kShortestLineSeconds * rate &&
            lineSamples <= kLongestLineSeconds * rate && std::fabs(shiftHz_) >= kNarrowestShiftHz &&
            centreHz - halfBandwidth > 0 && centreHz + halfBandwidth < rate / 2 &&
            halfBandwidth <= rate / 2 / kDecimation;
  status_ = {};
  status_.lineSamples = active_ ? lineSamples : 0;
  stage_ = active_ ? Stage::Searching : Stage::Idle;
  needed_ = std::numeric_limits<int64_t>::max();
  offsetSum_ = noiseSum_ = readingWeight_ = 0;
  contrastSum_ = 0;
  automatic_ = options.automatic;
  found_.reset();
  rephasing_.reset();
  lastFound_.reset();
  lineStartShift_ = 0;
  placedEnd_ = 0;
  lpm_ = 60 / (lineSamples / rate);
  start576_ = start288_ = 0;
  pixelsIoc_ = pixels > 1300 ? 576 : 288;
  if (!active_) return;

  // The picture changes no faster than half its pixel rate.
  const double pixelRate = pixels / (lineSamples / rate);
  const double smoothingHz = automatic_ ? halfBandwidth : std::min(pixelRate / 2, halfBandwidth);
  discriminator_.emplace(dsp::DesignQuadratureDiscriminator({.centreHz = centreHz,
                                                             .halfBandwidthHz = halfBandwidth,
                                                             .smoothingHz = smoothingHz,
                                                             .sampleRate = rate,
                                                             .decimation = kDecimation}));
  nominalPeriod_ = lineSamples / kDecimation;
  shape_ = MarkShapeFor(nominalPeriod_, parameters.syncPolarity);
  // Pulses only says the transmission has no phasing: the picture starts
  // with the first marked line, whatever it looks like.
  phasingExpected_ = config::FaxSyncOf(parameters) != config::FaxSync::PulsesOnly;
  window_ = std::max(kNarrowestWindow, kWindowShare * nominalPeriod_);
  stopHalfPeriod_ = rate / kDecimation / (2 * kStopToneHz);
  const double heldLine = automatic_
                              ? std::max(nominalPeriod_, kSlowestLineSeconds * rate / kDecimation)
                              : nominalPeriod_;
  const int heldLines = kHistoryLines + (automatic_ ? kAutomaticLookahead - kLookahead : 0);
  history_.Reset(static_cast<int64_t>(std::ceil(heldLines * heldLine)));
  if (automatic_) {
    const double levelRate = rate / kDecimation;
    phasingSearch_.Reset(levelRate);
    tones_.emplace(DesignToneAlternation(levelRate, kStretchSeconds));
    findEvery_ = static_cast<int64_t>(kFindEverySeconds * levelRate);
    nextFind_ = findEvery_;
  }
  runMarks_.clear();
  runMarks_.reserve(kMaxPhasingLines + 2);
  strays_.reserve(kMaxPhasingLines + 2);
  levels_.assign(static_cast<size_t>(pixels), 0.0f);
  searchFrom_ = 0;
  needed_ = 0;
}

void FaxReceiver::Process(const float* samples, int32_t count, LineSink& sink) {
  if (!active_) return;
  float hz = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!discriminator_->Step(samples[i], hz)) continue;
    const double level = Clamp((hz - blackHz_) / shiftHz_, kLowestLevel, kHighestLevel);
    history_.Push(LevelSums::Of(static_cast<float>(level), discriminator_->Power()));
    if (automatic_) {
      phasingSearch_.Step(static_cast<float>(level));
      // The start tone tells the IOC only before the picture.
      if (stage_ != Stage::Locked && tones_->Step(level)) CountStartTone();
    }
    if (history_.Count() >= needed_) Advance(sink, false);
  }
}

void FaxReceiver::Flush(LineSink& sink) {
  if (active_) Advance(sink, true);
}

void FaxReceiver::Advance(LineSink& sink, bool end) {
  for (;;) {
    needed_ = std::numeric_limits<int64_t>::max();
    bool progressed = false;
    switch (stage_) {
      case Stage::Idle:
      case Stage::Finished:
        break;
      case Stage::Searching:
        progressed = automatic_ ? SearchPhasing() : Search();
        break;
      case Stage::Following:
        progressed = Follow();
        break;
      case Stage::Locked:
        progressed = MeasureLocked(end) || EmitLine(sink, end);
        break;
    }
    if (!progressed) return;
  }
}

bool FaxReceiver::Search() {
  const int64_t from = static_cast<int64_t>(std::floor(searchFrom_));
  const int64_t to = from + static_cast<int64_t>(nominalPeriod_) - 1;
  const int64_t need = to + static_cast<int64_t>(std::ceil(MarkReach(shape_))) + 1;
  if (history_.Count() < need) {
    needed_ = need;
    return false;
  }
  const MarkReading mark = ReadMark(from, to);
  if (mark.score >= kAcquireScore)
    StartRun(mark);
  else
    searchFrom_ += nominalPeriod_;
  return true;
}

void FaxReceiver::StartRun(const MarkReading& mark) {
  runMarks_.clear();
  runMarks_.push_back({0, mark});
  run_ = {};
  run_.marked = mark.phasing ? 0 : 1;
  run_.next = mark.position + nominalPeriod_;
  run_.power = mark.power;
  if (mark.phasing) AddPhasingLine(mark);
  stage_ = Stage::Following;
}

MarkReading FaxReceiver::ReadMark(int64_t from, int64_t to) const {
  MarkReading mark = FindMark(history_, shape_, from, to);
  mark.phasing = mark.phasing && phasingExpected_;
  return mark;
}

double FaxReceiver::SyncSense(double level) const {
  return shape_.polarity > 0 ? level : 1 - level;
}

void FaxReceiver::Lock(int64_t firstLine) {
  if (automatic_) firstLine = FirstPictureLine(firstLine);
  const RunMark& first = runMarks_.front();
  const double origin = first.mark.position + lineStartShift_ +
                        nominalPeriod_ * static_cast<double>(firstLine - first.line);
  clock_.Reset(origin, nominalPeriod_, kKeep);
  const int64_t lastLine = runMarks_.back().line;
  // The first mark is the one the search found: what comes before it is no
  // line (the start tone, or noise), which skews where it seems to start,
  // so it places the grid but does not count in the fit.
  for (auto m = runMarks_.begin() + 1; m != runMarks_.end(); ++m) {
    const double weight = m->mark.score * std::pow(kKeep, static_cast<double>(lastLine - m->line));
    clock_.Add(m->line - firstLine, m->mark.position + lineStartShift_, weight);
    Learn(m->mark, weight);
  }
  // The automatic mode's clock rests on the phasing alone: a crash that
  // moved a mark must not tilt the chart, so the fit is made again without
  // the marks that lie far off the first.
  if (automatic_) StartPictureClock(RefitWithoutStrays(origin, firstLine, lastLine));
  referencePower_ = run_.power;
  // A new chart needs phasing found twice after this one's.
  lastFound_.reset();
  marks_ = Marks::Unknown;
  markedLines_ = measuredLines_ = 0;
  nextMeasure_ = run_.line + 1 - firstLine;
  nextEmit_ = 0;
  stopFrom_ = -1;
  endLine_ = std::numeric_limits<int64_t>::max();
  stage_ = Stage::Locked;
}

void FaxReceiver::Learn(const MarkReading& mark, double weight) {
  // Black and white of the mark against where the parameters put them; the
  // mean of the two cancels the pull of noise toward the middle.
  const double pulseNominal = shape_.polarity > 0 ? 0 : 1;
  const double offset =
      0.5 * ((mark.pulseLevel - pulseNominal) + (mark.gapLevel - (1 - pulseNominal)));
  offsetSum_ = kKeep * offsetSum_ + weight * offset;
  contrastSum_ =
      kKeep * contrastSum_ + weight * shape_.polarity * (mark.gapLevel - mark.pulseLevel);
  noiseSum_ = kKeep * noiseSum_ + weight * mark.noise;
  readingWeight_ = kKeep * readingWeight_ + weight;
}

int FaxReceiver::Lookahead() const {
  // The lead grows with the lines placed, so the first of them go as soon
  // as without the automatic mode and a station sees its picture begin.
  if (!automatic_) return kLookahead;
  return static_cast<int>(std::min<int64_t>(kAutomaticLookahead, kLookahead + nextEmit_));
}

bool FaxReceiver::MeasureLocked(bool end) {
  if (nextMeasure_ > nextEmit_ + Lookahead()) return false;
  const double expected = clock_.StartOf(nextMeasure_) - lineStartShift_;
  const int64_t from = static_cast<int64_t>(std::floor(expected - window_));
  const int64_t to = static_cast<int64_t>(std::ceil(expected + window_));
  const int64_t need = to + static_cast<int64_t>(std::ceil(MarkReach(shape_))) + 1;
  if (history_.Count() < need) {
    if (!end) needed_ = std::min(needed_, need);
    return false;
  }
  // Picture lines without marks leave the fit of the phasing as it is.
  const bool tracking = !automatic_ || marks_ == Marks::Tracked;
  if (tracking) clock_.Age();
  const double lineEnd = expected + clock_.Period();
  if (history_.Holds(expected, lineEnd) &&
      AlternationShare(history_, expected, lineEnd, stopHalfPeriod_, kStopToneLevel) >=
          kStopToneShare) {
    if (stopFrom_ < 0) stopFrom_ = nextMeasure_;
    if (nextMeasure_ - stopFrom_ + 1 >= kStopToneLines) endLine_ = std::min(endLine_, stopFrom_);
  } else {
    stopFrom_ = -1;
  }
  if (automatic_) WatchPhasing();
  // The line before is whole in the history by now.
  if (automatic_ && marks_ != Marks::Tracked)
    FollowPicture(nextMeasure_ - 1, clock_.StartOf(nextMeasure_ - 1));
  if ((tracking || marks_ == Marks::Unknown) &&
      history_.Holds(static_cast<double>(from), static_cast<double>(need - 1))) {
    const MarkReading mark = FindMark(history_, shape_, from, to);
    const bool inside =
        mark.position > static_cast<double>(from) && mark.position < static_cast<double>(to);
    const bool marked =
        inside && mark.score >= kTrackScore && mark.power >= kFadedPower * referencePower_;
    if (tracking && marked) {
      clock_.Add(nextMeasure_, mark.position + lineStartShift_, mark.score);
      Learn(mark, mark.score);
      referencePower_ += kPowerFollow * (mark.power - referencePower_);
    }
    if (!tracking) CountMarkedLine(marked && mark.score >= kAcquireScore);
  }
  ++nextMeasure_;
  return true;
}

bool FaxReceiver::EmitLine(LineSink& sink, bool end) {
  if (nextEmit_ >= endLine_) {
    if (rephasing_) {
      // Phasing that goes on before anything was placed only began the
      // picture too early: the same chart, acquired again.
      if (status_.synced) status_.newChart = true;
      found_ = rephasing_;
      rephasing_.reset();
      SetMode(*found_);
      stage_ = Stage::Searching;
      return true;
    }
    status_.stopped = true;
    stage_ = Stage::Finished;
    return false;
  }
  // Once the automatic mode has measured up to where the chart ends, what
  // it waited for has been seen: the last lines go at once.
  const bool endSeen = automatic_ && nextMeasure_ >= endLine_;
  if (!end && !endSeen && nextMeasure_ <= nextEmit_ + Lookahead()) return false;
  const double start = clock_.StartOf(nextEmit_);
  const double period = clock_.Period();
  const double finish = start + period;
  if (finish > static_cast<double>(history_.Count())) {
    if (!end) needed_ = std::min(needed_, static_cast<int64_t>(std::ceil(finish)) + 1);
    return false;
  }
  ++nextEmit_;
  placedEnd_ = finish;
  // levels_ still holds the line above: where the signal has faded, and at a
  // noise click, the picture is carried down from it in proportion; a line
  // the history no longer holds is the line above, so every row keeps its
  // time.
  if (history_.Holds(start, finish)) {
    const double offset = readingWeight_ > 0 ? offsetSum_ / readingWeight_ : 0;
    // The automatic mode takes the black and white it measured for 0 and 1,
    // whatever the deviation.
    const double contrast = readingWeight_ > 0 ? std::max(0.2, contrastSum_ / readingWeight_) : 1;
    const double step = period / static_cast<double>(levels_.size());
    const double trusted = status_.synced ? kTrustedPower * referencePower_ : 0;
    // Each pixel's ends are looked up once, shared with its neighbours.
    double a = start;
    LevelSums sumA = history_.SumTo(a);
    for (size_t x = 0; x < levels_.size(); ++x) {
      const double b = start + step * static_cast<double>(x + 1);
      const LevelSums sumB = history_.SumTo(b);
      double level = (sumB.level - sumA.level) / (b - a) - offset;
      if (automatic_) level = (level - 0.5) / contrast + 0.5;
      const double power = (sumB.power - sumA.power) / (b - a);
      const double weight = power < trusted ? power / trusted : 1;
      levels_[x] = static_cast<float>(weight * level + (1 - weight) * levels_[x]);
      a = b;
      sumA = sumB;
    }
  }
  PlacedLine line;
  line.levels = levels_.data();
  line.count = static_cast<int32_t>(levels_.size());
  line.start = InputTime(start);
  line.startSample = TruncTo<int64_t>(std::round(line.start));
  if (!status_.synced) {
    status_.synced = true;
    status_.firstSyncSample = line.startSample;
  }
  sink.Line(line);
  return true;
}

double FaxReceiver::InputTime(double position) const {
  // Level i spans [i, i + 1) and was written at input sample (i + 1) d - 1.
  return (position - 0.5) * decimation_ + (decimation_ - 1) - discriminator_->Delay();
}

ReceiverStatus FaxReceiver::Status() const {
  ReceiverStatus s = status_;
  s.signal = ReceivedSignal::Fax;
  if (readingWeight_ > 0) s.tuningOffsetHz = offsetSum_ / readingWeight_ * shiftHz_;
  if (stage_ == Stage::Locked || stage_ == Stage::Finished) {
    s.lineSamples = clock_.Period() * decimation_;
    s.clockErrorPpm = (clock_.Period() / clock_.NominalPeriod() - 1) * 1e6;
  }
  if (readingWeight_ > 0) {
    const double noise = std::max(noiseSum_ / readingWeight_, 1e-6);
    s.signalLevel = static_cast<float>(-10 * std::log10(noise));
    s.deviationHz = contrastSum_ / readingWeight_ * shiftHz_ / 2;
  }
  if (active_) {
    s.modeFound = automatic_;
    s.lpm = lpm_;
    s.polarity = shape_.polarity > 0 ? 1 : -1;
    s.ioc = start576_ >= kStartToneReadings || start288_ >= kStartToneReadings
                ? (start576_ >= start288_ ? 576 : 288)
                : pixelsIoc_;
  }
  return s;
}

}  // namespace tolma::enhanced::fax
