// The fax receiver following a run of marks at the line period: phasing
// lines counted and measured until the picture begins, which locks the
// clock; marked picture lines lock it without phasing.
#include <algorithm>
#include <cmath>

#include "enhanced/fax/fax_receiver.h"
#include "enhanced/fax/fax_receiver_limits.h"

namespace tolma::enhanced::fax {
namespace {

// Phasing must last this many lines, and a run may miss this many marks in
// a row; in the automatic mode a run that followed this many phasing lines
// locks where unmarked lines begin.
constexpr int kMinPhasingLines = 5;
constexpr int kMissesAllowed = 3;
constexpr int kLeastAutomaticPhasing = 3;
// The end of phasing: this many lines that are this much darker than the
// phasing lines, or whose variance is this many times the phasing's noise
// (counted as at least kPhasingDetail)...
constexpr double kPhasingDarker = 0.08;
constexpr double kPhasingNoiseSpread = 1.3;
constexpr double kPhasingDetail = 0.003;
constexpr int kPictureLinesToConfirm = 3;
// ...or the variance's excess over the noise, at most this much from one
// line (a static crash) and less this much a line, summed over the lines
// since the last phasing line, reaching this, or kUndecidedLines too weak
// to tell.
constexpr double kExcessCap = 0.2;
constexpr double kExcessDrift = 0.05;
constexpr double kExcessToConfirm = 0.5;

}  // namespace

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

}  // namespace tolma::enhanced::fax
