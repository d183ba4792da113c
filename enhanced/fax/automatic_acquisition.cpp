// The fax receiver's automatic mode: the phasing search finds the rate and
// polarity, the run begins with the first phasing line the history holds,
// the clock is fitted without the strays, and a new phasing in the picture
// ends the chart where it began.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "enhanced/fax/fax_receiver.h"
#include "enhanced/fax/fax_receiver_limits.h"

namespace tolma::enhanced::fax {
namespace {

// How far from where the search put a pulse its mark may lie: a bin of the
// search and the blur of the edges.
constexpr double kPulseSlackSeconds = 0.005;
// A start-tone reading in which a tone holds this much of the variance.
constexpr double kStartToneShare = 0.5;
// A phasing mark further off the fit than this many times the median
// distance (and this many positions) is a stray.
constexpr double kStraySpread = 4;
constexpr double kLeastStray = 1.5;
// However much of one mark's scatter carries into the next, the phasing's
// lines count for at least a twentieth of their number.
constexpr double kMostCarried = 0.9;

}  // namespace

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

double FaxReceiver::RefitWithoutStrays(double origin, int64_t firstLine, int64_t lastLine) {
  strays_.clear();
  for (auto m = runMarks_.begin() + 1; m != runMarks_.end(); ++m) {
    strays_.push_back(
        std::fabs(m->mark.position + lineStartShift_ - clock_.StartOf(m->line - firstLine)));
  }
  if (strays_.size() < 3) return 0;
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
  // The slope's standard error from the residuals of the marks kept, in
  // the order of their lines.
  double squares = 0, lagged = 0, previous = 0, lines = 0, lineSum = 0, lineSquares = 0;
  int kept = 0;
  for (auto m = runMarks_.begin() + 1; m != runMarks_.end(); ++m) {
    const double n = static_cast<double>(m->line - firstLine);
    const double r = m->mark.position + lineStartShift_ - clock_.StartOf(m->line - firstLine);
    if (std::fabs(r) > limit) continue;
    squares += r * r;
    if (kept > 0) lagged += r * previous;
    previous = r;
    lines += 1;
    lineSum += n;
    lineSquares += n * n;
    ++kept;
  }
  const double spreadOfLines = lineSquares - lineSum * lineSum / std::max(lines, 1.0);
  if (kept < 3 || !(squares > 0) || !(spreadOfLines > 0)) return 0;
  const double carried = std::clamp(lagged / squares, 0.0, kMostCarried);
  const double variance = squares / (kept - 2) * (1 + carried) / (1 - carried);
  return std::sqrt(variance / spreadOfLines);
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
  const PhasingLines lines = FirstPhasingLine(*found);
  // Too short so far: the next finding may confirm it with more lines.
  if (lines.count < kLeastRephasingLines) return;
  rephasing_ = found;
  endLine_ = std::min(endLine_, std::max(nextEmit_, lines.first));
}

FaxReceiver::PhasingLines FaxReceiver::FirstPhasingLine(const PhasingFound& found) const {
  // Back from the pulse the search found, as long as the lines are phasing.
  const MarkShape shape = MarkShapeFor(found.period, found.polarity);
  const double slack = std::max(kNarrowestWindow, kWindowShare * found.period);
  double first = found.pulseStart;
  int count = 1;
  for (double pulse = found.pulseStart - found.period;; pulse -= found.period) {
    const int64_t from = static_cast<int64_t>(std::floor(pulse - slack));
    const int64_t to = static_cast<int64_t>(std::ceil(pulse + slack));
    if (!history_.Holds(static_cast<double>(from), static_cast<double>(to) + MarkReach(shape)))
      break;
    const MarkReading mark = FindMark(history_, shape, from, to);
    if (!mark.phasing) break;
    first = mark.position;
    ++count;
  }
  // White pulses on black end their phasing lines: the black before the
  // first pulse is phasing too.
  const double lineStart = found.polarity < 0 ? first + shape.pulse - shape.line : first;
  // The chart's last line is the one that begins before the phasing does.
  return {static_cast<int64_t>(std::floor((lineStart - clock_.StartOf(0)) / clock_.Period())),
          count};
}

}  // namespace tolma::enhanced::fax
