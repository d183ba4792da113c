// The fax receiver's automatic mode where no phasing comes: a recording
// that begins in the middle of a chart, or a station that skips phasing.
// The rate comes from how the picture's lines repeat one another, the clock
// from the same repetition over all the lines the history holds, and the
// line start from the widest band of columns nothing crosses.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "enhanced/fax/alternation.h"
#include "enhanced/fax/fax_rates.h"
#include "enhanced/fax/fax_receiver.h"
#include "enhanced/fax/fax_receiver_limits.h"
#include "enhanced/fax/picture_period.h"
#include "enhanced/fax/quiet_band.h"

namespace tolma::enhanced::fax {
namespace {

constexpr double kPictureEverySeconds = 20;
// The rate is read off this much of the newest levels.
constexpr double kPictureSpanSeconds = 20;
// The clock: first over lines a few apart within this far of the rate
// found, then over lines as far apart as the history allows, within this
// many of the first reading's spreads.
constexpr int kNearLines = 8;
constexpr double kNearBound = 0.003;
constexpr int kFarLines = 64;
constexpr double kFarSpreads = 4;
constexpr double kLeastFarBound = 50e-6;
constexpr int kLeastPairs = 16;
// Levels either side a column is sharpened against when the lines are
// folded.
constexpr int kSharpenColumns = 4;
// The picture begins with the first line that repeats the next at least
// this share as well as the lines usually do, and is no tone.
constexpr double kLinkShare = 0.5;
constexpr double kToneShare = 0.7;
constexpr double kToneLevel = 0.05;
constexpr double kToneHz[] = {300, 450, 675};
// The fractions of the period found are compared over this many pairs of
// lines, within this many columns either way.
constexpr int kRepeatPairs = 6;
constexpr int kRepeatColumns = 6;
constexpr double kFractionShare = 0.9;

}  // namespace

void FaxReceiver::SampleLine(double start, double step) {
  double a = start;
  LevelSums sumA = history_.SumTo(a);
  for (size_t x = 0; x < profile_.size(); ++x) {
    const double b = start + step * static_cast<double>(x + 1);
    const LevelSums sumB = history_.SumTo(b);
    profile_[x] = static_cast<float>((sumB.level - sumA.level) / (b - a));
    a = b;
    sumA = sumB;
  }
}

void FaxReceiver::SharpenLine() {
  const int width = static_cast<int>(profile_.size());
  double sum = 0;
  for (int k = 0; k < std::min(width, kSharpenColumns + 1); ++k)
    sum += profile_[static_cast<size_t>(k)];
  for (int i = 0; i < width; ++i) {
    const int a = std::max(0, i - kSharpenColumns), b = std::min(width, i + kSharpenColumns + 1);
    sharpened_[static_cast<size_t>(i)] =
        static_cast<float>(profile_[static_cast<size_t>(i)] - sum / (b - a));
    if (i + kSharpenColumns + 1 < width)
      sum += profile_[static_cast<size_t>(i + kSharpenColumns + 1)];
    if (i - kSharpenColumns >= 0) sum -= profile_[static_cast<size_t>(i - kSharpenColumns)];
  }
}

double FaxReceiver::LineRepeat(double start, double period, int apart) {
  const double step = period / static_cast<double>(profile_.size());
  const int width = static_cast<int>(profile_.size());
  double total = 0;
  for (int n = 0; n < kRepeatPairs; ++n) {
    const double at = start + period * n, later = at + period * apart;
    if (!history_.Holds(at, later + period)) return 0;
    SampleLine(at, step);
    SharpenLine();
    std::copy(sharpened_.begin(), sharpened_.end(), previous_.begin());
    SampleLine(later, step);
    SharpenLine();
    double best = 0;
    for (int lag = -kRepeatColumns; lag <= kRepeatColumns; ++lag) {
      double c = 0, e1 = 0, e2 = 0;
      for (int i = std::max(0, -lag); i < std::min(width, width - lag); ++i) {
        const double q = sharpened_[static_cast<size_t>(i)];
        const double p = previous_[static_cast<size_t>(i + lag)];
        c += q * p;
        e1 += q * q;
        e2 += p * p;
      }
      if (e1 > 0 && e2 > 0) best = std::max(best, c / std::sqrt(e1 * e2));
    }
    total += best;
  }
  return total / kRepeatPairs;
}

std::optional<PictureClock::Reading> FaxReceiver::PeriodOverHistory(double start, double period,
                                                                    double bound, int distance,
                                                                    int lines) {
  PictureClock clock;
  clock.Reset({.pixels = static_cast<int>(profile_.size()),
               .distance = distance,
               .period = period,
               .bound = bound});
  const double step = period / static_cast<double>(profile_.size());
  for (int n = 0; n < lines; ++n) {
    const double at = start + period * n;
    if (!history_.Holds(at, at + period)) continue;
    SampleLine(at, step);
    clock.Add(n, profile_.data(), at);
  }
  return clock.Period();
}

bool FaxReceiver::SearchPicture() {
  const double levelRate = config::kNominalSampleRate / kDecimation;
  // While the phasing search sees something, even unconfirmed, it may be
  // phasing beginning: the picture is asked only once it has seen nothing.
  if (lastFound_)
    nextPictureSearch_ = std::max(
        nextPictureSearch_, history_.Count() + static_cast<int64_t>(kFindEverySeconds * levelRate));
  if (history_.Count() < nextPictureSearch_) return false;
  nextPictureSearch_ = history_.Count() + static_cast<int64_t>(kPictureEverySeconds * levelRate);
  const double now = static_cast<double>(history_.Count());
  const double earliest = std::max(static_cast<double>(history_.Oldest()), placedEnd_);
  const std::optional<PicturePeriod> coarse = FindPicturePeriod(
      history_, std::max(earliest, now - kPictureSpanSeconds * levelRate), now, levelRate);
  if (!coarse) return false;
  // Lines alike repeat at every multiple of their period, and the bins the
  // rate was found in blur that: the shortest fraction whose pieces of line
  // repeat the next piece as well as the piece a whole period on (alike in
  // width and noise), over the newest lines, is the period.
  PicturePeriod found = *coarse;
  for (int d = 4; d >= 2; --d) {
    const PicturePeriod part = PeriodOf(coarse->period / d, levelRate);
    if (part.lpm > kHighestLpm) continue;
    const double start = now - (kRepeatPairs + d + 1) * part.period - 1;
    if (LineRepeat(start, part.period, 1) >= kFractionShare * LineRepeat(start, part.period, d)) {
      found = part;
      break;
    }
  }
  const bool standard = found.standard;
  const double nominal = standard ? 60 / found.lpm * levelRate : found.period;
  const int lines = static_cast<int>((now - earliest) / nominal) - 1;
  if (lines < kNearLines + kLeastPairs) return false;
  const std::optional<PictureClock::Reading> near =
      PeriodOverHistory(earliest, nominal, kNearBound * nominal, kNearLines, lines);
  if (!near) return false;
  const int far = std::min(kFarLines, lines - kLeastPairs);
  const std::optional<PictureClock::Reading> wide =
      PeriodOverHistory(earliest, near->period,
                        std::max(kFarSpreads * near->spread, kLeastFarBound * nominal), far, lines);
  const PictureClock::Reading& clock = wide ? *wide : *near;
  const double period = clock.period;
  const double step = period / static_cast<double>(profile_.size());

  // Fold the lines at the period: what each column holds, and how well each
  // line repeats the next.
  for (auto* v : {&folded_.level, &folded_.steady, &folded_.activity})
    std::fill(v->begin(), v->end(), 0.0);
  links_.assign(static_cast<size_t>(lines), 0.0);
  const int width = static_cast<int>(profile_.size());
  for (int n = 0; n < lines; ++n) {
    SampleLine(earliest + period * n, step);
    SharpenLine();
    for (int i = 0; i < width; ++i) {
      const size_t c = static_cast<size_t>(i);
      const double q = sharpened_[c];
      folded_.level[c] += profile_[c] / lines;
      folded_.steady[c] += q / lines;
      folded_.activity[c] += q * q / lines;
    }
    double energy = 0, before = 0, link = 0;
    for (size_t c = 0; c < sharpened_.size(); ++c) {
      energy += static_cast<double>(sharpened_[c]) * sharpened_[c];
      before += static_cast<double>(previous_[c]) * previous_[c];
      link += static_cast<double>(sharpened_[c]) * previous_[c];
    }
    if (n > 0 && energy > 0 && before > 0)
      links_[static_cast<size_t>(n - 1)] = link / std::sqrt(energy * before);
    std::copy(sharpened_.begin(), sharpened_.end(), previous_.begin());
  }
  // Lines that still open with a mark start there, and the mark is then
  // followed; lines without one are cut where nothing of the picture lies.
  const int mark = MarkColumn(folded_);
  const double cut = (mark >= 0 ? mark : QuietBandMiddle(folded_)) * step;
  std::vector<double> sorted(links_.begin(), links_.end() - 1);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                   sorted.end());
  const double usual = sorted[sorted.size() / 2];
  int first = -1;
  for (int n = 0; n + 2 < lines && first < 0; ++n) {
    const double at = earliest + cut + period * n;
    bool tone = !history_.Holds(at, at + period);
    for (double hz : kToneHz) {
      tone = tone || AlternationShare(history_, at, at + period, levelRate / (2 * hz),
                                      kToneLevel) >= kToneShare;
    }
    if (!tone && links_[static_cast<size_t>(n)] >= kLinkShare * usual &&
        links_[static_cast<size_t>(n) + 1] >= kLinkShare * usual)
      first = n;
  }
  if (first < 0) return false;
  LockOnPicture(earliest + cut + period * first, period, nominal, clock.spread, found.lpm, standard,
                mark >= 0);
  return true;
}

void FaxReceiver::LockOnPicture(double origin, double period, double nominal, double spread,
                                double lpm, bool standard, bool marked) {
  nominalPeriod_ = nominal;
  shape_ = MarkShapeFor(nominal, 1);
  lineStartShift_ = 0;
  window_ = std::max(kNarrowestWindow, kWindowShare * nominal);
  lpm_ = standard ? lpm : 60 / (period / (config::kNominalSampleRate / kDecimation));
  clock_.Reset(origin, nominal, kKeep);
  clock_.Turn(0, period);
  StartPictureClock(spread);
  referencePower_ = MeanPower(
      history_, origin, std::min(origin + 20 * period, static_cast<double>(history_.Count())));
  lastFound_.reset();
  marks_ = marked ? Marks::Unknown : Marks::None;
  markedLines_ = measuredLines_ = 0;
  nextMeasure_ = 0;
  nextEmit_ = 0;
  stopFrom_ = -1;
  endLine_ = std::numeric_limits<int64_t>::max();
  status_.modeFromPicture = true;
  stage_ = Stage::Locked;
}

}  // namespace tolma::enhanced::fax
