#include "enhanced/fax/phasing_search.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "enhanced/fax/fax_rates.h"

namespace tolma::enhanced::fax {
namespace {

// A bin of two milliseconds still holds six of the pulse of a 240 LPM line
// (12 ms) and places it within the receiver's search slack.
constexpr double kBinSeconds = 0.002;
// The search folds this many lines at a standard rate, fewer on the grid
// between them, whose steps leave a period up to half a step off: over that
// many lines it drifts by less than two thirds of the pulse.
constexpr int kFoldLines = 8;
constexpr int kGridLines = 3;
constexpr double kGridStep = 0.02;
constexpr double kPulseShare = 0.05;
// A pulse this clear against the rest, on a rest whose spread is this small
// a share of it.
constexpr double kLeastContrast = 0.5;
constexpr double kRestSpread = 0.25;
// Two findings show the same pulses when they lie within this share of a
// line of each other, a whole number of lines apart.
constexpr double kSamePulseShare = 0.01;
// And each line's own pulse at least this share of the fold's.
constexpr double kLineShare = 0.5;
// Of this many lines folded, one may fail that.
constexpr int kLinesPerSpoilt = 8;
// Bins of levels held: the fold of the slowest rate.
constexpr double kHeldSeconds = kFoldLines * 60 / kLowestLpm + 1;

bool Better(double contrast, double best) {
  return std::fabs(contrast) > std::fabs(best);
}

}  // namespace

bool SamePhasing(const PhasingFound& a, const PhasingFound& b) {
  if (a.lpm != b.lpm || a.polarity != b.polarity) return false;
  const double lines = (b.pulseStart - a.pulseStart) / a.period;
  return std::fabs(lines - std::round(lines)) * a.period <= kSamePulseShare * a.period;
}

void PhasingSearch::Reset(double levelRate) {
  levelRate_ = levelRate;
  binLevels_ = std::max(1, TruncInt32(std::round(kBinSeconds * levelRate)));
  capacity_ = static_cast<int64_t>(std::ceil(kHeldSeconds * levelRate / binLevels_));
  bins_.assign(static_cast<size_t>(capacity_), 0.0f);
  binCount_ = 0;
  sum_ = 0;
  filled_ = 0;
  count_ = 0;
  const size_t longest =
      static_cast<size_t>(std::ceil(capacity_ / static_cast<double>(kFoldLines)));
  profile_.assign(longest + 2, 0.0);
  hits_.assign(longest + 2, 0);
}

void PhasingSearch::Step(float level) {
  ++count_;
  sum_ += level;
  if (++filled_ < binLevels_) return;
  bins_[static_cast<size_t>(binCount_ % capacity_)] = static_cast<float>(sum_ / binLevels_);
  ++binCount_;
  sum_ = 0;
  filled_ = 0;
}

PhasingSearch::Reading PhasingSearch::Fold(double periodBins, int lines) const {
  Reading r;
  const int m = TruncInt32(std::round(periodBins));
  const int64_t span = static_cast<int64_t>(std::floor(periodBins * lines));
  if (m < 20 || static_cast<size_t>(m) + 1 > profile_.size() || span > binCount_ ||
      span > capacity_)
    return r;
  std::fill_n(profile_.begin(), m, 0.0);
  std::fill_n(hits_.begin(), m, 0);
  const int64_t start = binCount_ - span;
  const double toProfile = m / periodBins;
  double along = 0;  // where bin j falls in the profile: j x toProfile, wrapped
  for (int64_t j = 0; j < span; ++j) {
    const size_t k = static_cast<size_t>(std::min(m - 1, TruncInt32(along)));
    profile_[k] += Bin(start + j);
    ++hits_[k];
    along += toProfile;
    if (along >= m) along -= m;
  }
  double total = 0;
  for (int k = 0; k < m; ++k) {
    const size_t i = static_cast<size_t>(k);
    profile_[i] = hits_[i] > 0 ? profile_[i] / hits_[i] : 0;
    total += profile_[i];
  }
  const int w = std::max(1, TruncInt32(std::round(kPulseShare * m)));
  const auto at = [&](int k) { return profile_[static_cast<size_t>(k % m)]; };
  double window = 0;
  for (int k = 0; k < w; ++k) window += at(k);
  int bestPhase = 0;
  double best = 0;
  for (int phase = 0; phase < m; ++phase) {
    const double pulse = window / w;
    const double contrast = pulse - (total - window) / (m - w);
    if (Better(contrast, best)) {
      best = contrast;
      bestPhase = phase;
    }
    window += at(phase + w) - at(phase);
  }
  // The rest away from the blurred edges of the pulse.
  double restSum = 0, restSquares = 0;
  int restCount = 0;
  for (int k = w + w / 2 + 1; k < m - w / 2 - 1; ++k) {
    const double v = at(bestPhase + k);
    restSum += v;
    restSquares += v * v;
    ++restCount;
  }
  if (restCount < 2) return r;
  const double restMean = restSum / restCount;
  const double restSpread = std::sqrt(std::max(0.0, restSquares / restCount - restMean * restMean));
  // The pulse fills its twentieth: a thin line of the picture (a chart's
  // frame) does not, however dark the blur of its edges makes it.
  double pulse = 0, pulseSquares = 0;
  int pulseCount = 0;
  for (int k = w / 4; k < w - w / 4; ++k) {
    const double v = at(bestPhase + k);
    pulse += v;
    pulseSquares += v * v;
    ++pulseCount;
  }
  pulse /= std::max(1, pulseCount);
  const double pulseSpread =
      std::sqrt(std::max(0.0, pulseSquares / std::max(1, pulseCount) - pulse * pulse));
  r.contrast = best;
  r.phase = bestPhase / toProfile;
  r.pulse = pulse;
  r.rest = restMean;
  r.flat = restSpread <= kRestSpread * std::fabs(best) &&
           pulseSpread <= kRestSpread * std::fabs(best) &&
           EveryLineShows(r, periodBins, lines, start);
  return r;
}

// Phasing is the same line again and again: every line folded shows the
// pulse by itself, where a picture's lines only add up to one by chance.
bool PhasingSearch::EveryLineShows(const Reading& r, double periodBins, int lines,
                                   int64_t start) const {
  const double pulseBins = kPulseShare * periodBins;
  const double restFrom = pulseBins * 1.5, restTo = periodBins - pulseBins / 2;
  // A static crash may spoil a line now and then.
  int spoilt = lines / kLinesPerSpoilt;
  for (int line = 0; line < lines; ++line) {
    const double origin = static_cast<double>(start) + line * periodBins + r.phase;
    double pulse = 0, rest = 0;
    int pulseCount = 0, restCount = 0;
    for (double b = 0; b < restTo; b += 1) {
      const int64_t i = static_cast<int64_t>(origin + b);
      if (i >= binCount_) break;
      if (b < pulseBins) {
        pulse += Bin(i);
        ++pulseCount;
      } else if (b >= restFrom) {
        rest += Bin(i);
        ++restCount;
      }
    }
    if (pulseCount == 0 || restCount == 0) continue;
    const double contrast = pulse / pulseCount - rest / restCount;
    if (!(contrast * r.contrast > 0 && std::fabs(contrast) >= kLineShare * std::fabs(r.contrast)) &&
        --spoilt < 0)
      return false;
  }
  return true;
}

std::optional<PhasingFound> PhasingSearch::Find() const {
  const double binRate = levelRate_ / binLevels_;
  Reading best;
  double bestPeriod = 0;
  const auto consider = [&](double lpm, int lines) {
    const double period = 60 / lpm * binRate;
    const Reading r = Fold(period, lines);
    if (r.flat && Better(r.contrast, best.contrast)) {
      best = r;
      bestPeriod = period;
    }
  };
  for (double lpm : kStandardLpm) consider(lpm, kFoldLines);
  for (double lpm = kLowestLpm; lpm <= kHighestLpm; lpm *= 1 + kGridStep) consider(lpm, kGridLines);
  if (std::fabs(best.contrast) < kLeastContrast) return std::nullopt;

  double lpm = 60 / (bestPeriod / binRate);
  for (double standard : kStandardLpm) {
    if (std::fabs(lpm / standard - 1) <= kStandardTolerance) lpm = standard;
  }
  // A rate off the standards: the best of a finer grid about it.
  if (std::find(std::begin(kStandardLpm), std::end(kStandardLpm), lpm) == std::end(kStandardLpm)) {
    const double around = lpm;
    for (int k = -5; k <= 5; ++k) {
      const double candidate = around * (1 + k * kGridStep / 10);
      const Reading r = Fold(60 / candidate * binRate, kFoldLines);
      if (r.flat && Better(r.contrast, best.contrast)) {
        best = r;
        lpm = candidate;
      }
    }
  }
  const double periodBins = 60 / lpm * binRate;
  const int lines =
      std::min(kFoldLines, static_cast<int>(static_cast<double>(binCount_) / periodBins));
  const Reading r = Fold(periodBins, std::max(lines, 1));
  const Reading& chosen = r.flat && std::fabs(r.contrast) >= kLeastContrast ? r : best;
  const double foldStart =
      static_cast<double>(binCount_) - std::floor(periodBins * std::max(lines, 1));

  PhasingFound found;
  found.lpm = lpm;
  found.period = periodBins * binLevels_;
  found.polarity = chosen.contrast < 0 ? 1 : -1;
  // The newest pulse with a whole line after it.
  double pulse = foldStart + chosen.phase;
  while (pulse + 2 * periodBins <= static_cast<double>(binCount_)) pulse += periodBins;
  found.pulseStart = pulse * binLevels_;
  found.pulseLevel = chosen.pulse;
  found.restLevel = chosen.rest;
  return found;
}

}  // namespace tolma::enhanced::fax
