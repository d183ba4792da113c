#include "enhanced/fax/fax_receiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "config/parameter_codes.h"
#include "engine/picture_geometry.h"
#include "enhanced/fax/alternation.h"

namespace tolma::enhanced::fax {
namespace {

// Input samples per discriminator output: a third of the input rate holds
// the channel with room to spare and gives a level for about every pixel of
// a 120 LPM line.
constexpr int kDecimation = 3;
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

// Acquisition: a mark must stand out this clearly, phasing must last this
// many lines, and without phasing this many marked lines in a row lock.
constexpr double kAcquireScore = 0.4;
constexpr int kMinPhasingLines = 5;
constexpr int kMaxPhasingLines = 150;
constexpr int kMarkedLinesToLock = 8;
constexpr int kMissesAllowed = 3;
// A pixel whose discriminator power is at least this share of the marks'
// is taken as it is; a weaker one is mixed with the line above. A phasing
// line as weak as that is too noisy to tell where the phasing ends.
constexpr double kTrustedPower = 0.5;
// The end of phasing: this many lines that are this much darker than the
// phasing lines, or whose variance is this many times the phasing's noise
// (counted as at least kPhasingDetail)...
constexpr double kPhasingDarker = 0.08;
constexpr double kPhasingNoiseSpread = 1.3;
constexpr double kPhasingDetail = 0.003;
constexpr int kPictureLinesToConfirm = 3;
// ...or the variance's excess over the noise, at most this much from one
// line (a static crash) and less this much a line, summed over the lines
// since the last phasing line, reaching this...
constexpr double kExcessCap = 0.2;
constexpr double kExcessDrift = 0.05;
constexpr double kExcessToConfirm = 0.5;
// ...or this many lines too weak to tell.
constexpr int kUndecidedLines = 8;
// Locked: a mark that counts for the fit.
constexpr double kTrackScore = 0.25;
// A line whose discriminator power falls below this share of the usual is
// faded: its mark, whatever it shows, is not measured.
constexpr double kFadedPower = 0.2;
// Lines measured ahead of the line placed, so the fit sees both sides of
// it; as many as this keeps the first lines after the phasing, placed when
// few picture marks are in, straight with the rest.
constexpr int kLookahead = 10;
// The weight left to a mark after one more line: about a hundred lines count.
constexpr double kKeep = 0.99;
// How far a mark may lie from where it is expected, as a share of the line,
// and at least this many positions.
constexpr double kWindowShare = 0.01;
constexpr double kNarrowestWindow = 3;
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
// The automatic mode: the slowest line it keeps levels for, how often the
// phasing search looks, how far from where the search put a pulse its mark
// may lie (a bin of the search and the blur of the edges), and the
// start-tone readings that tell the IOC.
constexpr double kSlowestLineSeconds = 1;
constexpr double kFindEverySeconds = 2;
constexpr double kPulseSlackSeconds = 0.005;
constexpr double kStretchSeconds = 0.1;
constexpr double kStartToneShare = 0.5;
constexpr int kStartToneReadings = 5;
// Phasing lines a run must have followed before unmarked lines lock it.
constexpr int kLeastAutomaticPhasing = 3;
// A phasing mark further off the fit than this many times the median
// distance (and this many positions) is a stray.
constexpr double kStraySpread = 4;
constexpr double kLeastStray = 1.5;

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
  history_.Reset(static_cast<int64_t>(std::ceil(kHistoryLines * heldLine)));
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

void FaxReceiver::CountStartTone() {
  if (stage_ != Stage::Searching && stage_ != Stage::Following) return;
  const int tone = tones_->Strongest(kStartToneShare);
  if (tone == static_cast<int>(FaxTone::Start576)) ++start576_;
  if (tone == static_cast<int>(FaxTone::Start288)) ++start288_;
}

bool FaxReceiver::SearchPhasing() {
  if (!found_) {
    if (history_.Count() < nextFind_) {
      needed_ = nextFind_;
      return false;
    }
    nextFind_ = history_.Count() + findEvery_;
    if (!Confirmed(phasingSearch_.Find())) return true;
    found_ = lastFound_;
    SetMode(*found_);
  }
  const double slack = kPulseSlackSeconds * config::kNominalSampleRate / kDecimation + 1;
  const int64_t from = static_cast<int64_t>(std::floor(found_->pulseStart - slack));
  const int64_t to = static_cast<int64_t>(std::ceil(found_->pulseStart + slack));
  const int64_t need = to + static_cast<int64_t>(std::ceil(MarkReach(shape_))) + 1;
  if (history_.Count() < need) {
    needed_ = need;
    return false;
  }
  found_.reset();
  if (!history_.Holds(static_cast<double>(std::max<int64_t>(from, 0)),
                      static_cast<double>(need - 1)))
    return true;
  const MarkReading mark = ReadMark(std::max<int64_t>(from, 0), to);
  if (mark.score < kAcquireScore) return true;
  // The search needed some lines of phasing to see it: the run begins with
  // the first the history still holds, so the clock is fitted over them all.
  MarkReading first = mark;
  if (mark.position < placedEnd_) return true;
  for (;;) {
    const double expected = first.position - nominalPeriod_;
    const int64_t a = static_cast<int64_t>(std::floor(expected - window_));
    const int64_t b = static_cast<int64_t>(std::ceil(expected + window_));
    if (a < 0 ||
        !history_.Holds(static_cast<double>(a), static_cast<double>(b) + MarkReach(shape_)))
      break;
    const MarkReading earlier = ReadMark(a, b);
    // Never back into what was placed: each line is placed once.
    if (!earlier.phasing || earlier.position <= static_cast<double>(a) ||
        earlier.position >= static_cast<double>(b) || earlier.position < placedEnd_)
      break;
    first = earlier;
  }
  StartRun(first);
  return true;
}

bool FaxReceiver::Confirmed(const std::optional<PhasingFound>& found) {
  const bool same = found && lastFound_ && SamePhasing(*lastFound_, *found);
  lastFound_ = found;
  return same;
}

void FaxReceiver::SetMode(const PhasingFound& found) {
  nominalPeriod_ = found.period;
  shape_ = MarkShapeFor(nominalPeriod_, found.polarity);
  lineStartShift_ = found.polarity < 0 ? shape_.pulse : 0;
  window_ = std::max(kNarrowestWindow, kWindowShare * nominalPeriod_);
  lpm_ = found.lpm;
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

bool FaxReceiver::Follow() {
  const double expected = run_.next;
  const int64_t from = static_cast<int64_t>(std::floor(expected - window_));
  const int64_t to = static_cast<int64_t>(std::ceil(expected + window_));
  const int64_t need = to + static_cast<int64_t>(std::ceil(MarkReach(shape_))) + 1;
  if (history_.Count() < need) {
    needed_ = need;
    return false;
  }
  const MarkReading mark = ReadMark(from, to);
  const int64_t line = ++run_.line;
  const bool faded = mark.power < kFadedPower * run_.power;
  const bool marked = !faded && mark.score >= kAcquireScore;
  if (marked) {
    runMarks_.push_back({line, mark});
    run_.power += (mark.power - run_.power) / static_cast<double>(runMarks_.size());
    run_.next = mark.position + nominalPeriod_;
  } else {
    run_.next = expected + nominalPeriod_;
  }
  // A faded line tells nothing of where the phasing ends, unless its mark
  // still reads as phasing, as the automatic mode's clean pulses often do.
  const bool weak = mark.power < kTrustedPower * run_.power && !(automatic_ && mark.phasing);
  if (run_.phasing >= kMinPhasingLines)
    FollowPhasing(line, mark, weak);
  else
    FollowMarks(line, mark, marked);
  return true;
}

void FaxReceiver::FollowMarks(int64_t line, const MarkReading& mark, bool marked) {
  if (marked && mark.phasing && run_.marked > 0) {
    // Phasing after marked picture lines: a new transmission begins.
    StartRun(mark);
    return;
  }
  if (marked) {
    run_.missed = 0;
    if (mark.phasing) {
      AddPhasingLine(mark);
      return;
    }
    if (++run_.marked >= kMarkedLinesToLock) Lock(line - (kMarkedLinesToLock - 1));
    return;
  }
  if (++run_.missed > kMissesAllowed && automatic_ && run_.phasing >= kLeastAutomaticPhasing) {
    // The search saw the phasing; unmarked lines after it are the picture.
    Lock(line - run_.missed + 1);
    return;
  }
  if (run_.missed > kMissesAllowed) {
    stage_ = Stage::Searching;
    searchFrom_ = run_.next - nominalPeriod_ + window_;
  }
}

void FaxReceiver::AddPhasingLine(const MarkReading& mark) {
  ++run_.phasing;
  const double n = run_.phasing;
  run_.phasingRest += (SyncSense(mark.restLevel) - run_.phasingRest) / n;
  run_.phasingNoise += (mark.restVariance * mark.power - run_.phasingNoise) / n;
}

double FaxReceiver::NoiseRatio(const MarkReading& mark) const {
  // The rest of a phasing line is all of one colour: its variance is the
  // noise alone, which in FM goes as one over the signal power.
  const double noise = run_.phasingNoise / std::max(mark.power, 1e-12);
  return mark.restVariance / (noise + kPhasingDetail);
}

void FaxReceiver::FollowPhasing(int64_t line, const MarkReading& mark, bool weak) {
  // The picture starts with the first line unlike the phasing before it:
  // clearly darker, or varying more than the phasing's noise, line after
  // line. A chart of thin black curves on white is hardly darker, but
  // varies more; in deep noise only the sum over several lines shows it.
  // Weak lines decide nothing, until there have been more than the history
  // can wait for.
  if (weak) {
    if (run_.pictureFrom < 0) run_.pictureFrom = line;
    ++run_.weakLines;
  } else {
    const bool darker = run_.phasingRest - SyncSense(mark.restLevel) >= kPhasingDarker;
    const double ratio = NoiseRatio(mark);
    run_.excess = std::max(0.0, run_.excess + std::min(ratio - 1, kExcessCap) - kExcessDrift);
    // A line that reads as phasing is phasing, whatever a crash in the
    // lines before made of them: the picture has not begun.
    if (automatic_ && mark.phasing) run_.excess = 0;
    if ((!darker && run_.excess == 0) || (automatic_ && mark.phasing)) {
      AddPhasingLine(mark);
      run_.pictureFrom = -1;
      run_.pictureLines = 0;
      run_.weakLines = 0;
    } else {
      if (run_.pictureFrom < 0) run_.pictureFrom = line;
      if (darker || ratio >= kPhasingNoiseSpread) ++run_.pictureLines;
    }
  }
  const bool decided = run_.pictureFrom >= 0 &&
                       (run_.pictureLines >= kPictureLinesToConfirm ||
                        run_.excess >= kExcessToConfirm || run_.weakLines >= kUndecidedLines);
  // However the lines alternate, a run ends after as many lines as the
  // longest phasing, so the marks kept stay within what Reset reserved.
  if (decided || line >= kMaxPhasingLines)
    Lock(run_.pictureFrom >= 0 ? run_.pictureFrom : line + 1);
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
  if (automatic_) RefitWithoutStrays(origin, firstLine, lastLine);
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

void FaxReceiver::RefitWithoutStrays(double origin, int64_t firstLine, int64_t lastLine) {
  strays_.clear();
  for (auto m = runMarks_.begin() + 1; m != runMarks_.end(); ++m) {
    strays_.push_back(
        std::fabs(m->mark.position + lineStartShift_ - clock_.StartOf(m->line - firstLine)));
  }
  if (strays_.size() < 3) return;
  std::vector<double>::iterator middle =
      strays_.begin() + static_cast<std::ptrdiff_t>(strays_.size() / 2);
  std::nth_element(strays_.begin(), middle, strays_.end());
  const double limit = std::max(kLeastStray, kStraySpread * *middle);
  LineClock refit;
  refit.Reset(origin, nominalPeriod_, kKeep);
  for (auto m = runMarks_.begin() + 1; m != runMarks_.end(); ++m) {
    const double at = m->mark.position + lineStartShift_;
    if (std::fabs(at - clock_.StartOf(m->line - firstLine)) > limit) continue;
    refit.Add(m->line - firstLine, at,
              m->mark.score * (m->mark.power / run_.power) *
                  std::pow(kKeep, static_cast<double>(lastLine - m->line)));
  }
  clock_ = refit;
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

int64_t FaxReceiver::FirstPictureLine(int64_t firstLine) const {
  // A faded phasing line just before the picture may have been taken for
  // its first line: the picture begins with the first line that shows
  // itself as none, neither reading as phasing nor too faded to tell.
  const RunMark& first = runMarks_.front();
  for (int64_t line = firstLine; line <= run_.line; ++line) {
    const double expected =
        first.mark.position + nominalPeriod_ * static_cast<double>(line - first.line);
    const int64_t from = static_cast<int64_t>(std::floor(expected - window_));
    const int64_t to = static_cast<int64_t>(std::ceil(expected + window_));
    if (from < 0 ||
        !history_.Holds(static_cast<double>(from), static_cast<double>(to) + MarkReach(shape_)))
      return firstLine;
    const MarkReading mark = ReadMark(from, to);
    if (!mark.phasing && mark.power >= kFadedPower * run_.power) return line;
  }
  return firstLine;
}

bool FaxReceiver::MeasureLocked(bool end) {
  if (nextMeasure_ > nextEmit_ + kLookahead) return false;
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

void FaxReceiver::CountMarkedLine(bool marked) {
  // Lines of the stations' convention carry no mark; some senders still
  // open each line with one, and then it holds the clock as without the
  // automatic mode.
  markedLines_ += marked ? 1 : 0;
  if (++measuredLines_ < kMarkedLinesToLock) return;
  marks_ = 4 * markedLines_ >= 3 * measuredLines_ ? Marks::Tracked : Marks::None;
}

void FaxReceiver::WatchPhasing() {
  if (rephasing_ || history_.Count() < nextFind_) return;
  nextFind_ = history_.Count() + findEvery_;
  if (!Confirmed(phasingSearch_.Find())) return;
  const std::optional<PhasingFound> found = lastFound_;
  rephasing_ = found;
  endLine_ = std::min(endLine_, std::max(nextEmit_, FirstPhasingLine(*found)));
}

int64_t FaxReceiver::FirstPhasingLine(const PhasingFound& found) const {
  // Back from the pulse the search found, as long as the lines are phasing.
  const MarkShape shape = MarkShapeFor(found.period, found.polarity);
  const double slack = std::max(kNarrowestWindow, kWindowShare * found.period);
  double first = found.pulseStart;
  for (double pulse = found.pulseStart - found.period;; pulse -= found.period) {
    const int64_t from = static_cast<int64_t>(std::floor(pulse - slack));
    const int64_t to = static_cast<int64_t>(std::ceil(pulse + slack));
    if (!history_.Holds(static_cast<double>(from), static_cast<double>(to) + MarkReach(shape)))
      break;
    const MarkReading mark = FindMark(history_, shape, from, to);
    if (!mark.phasing) break;
    first = mark.position;
  }
  // White pulses on black end their phasing lines: the black before the
  // first pulse is phasing too.
  const double lineStart = found.polarity < 0 ? first + shape.pulse - shape.line : first;
  // The chart's last line is the one that begins before the phasing does.
  return static_cast<int64_t>(std::floor((lineStart - clock_.StartOf(0)) / clock_.Period()));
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
  if (!end && nextMeasure_ <= nextEmit_ + kLookahead) return false;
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
