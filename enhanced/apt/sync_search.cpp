#include "enhanced/apt/sync_search.h"

#include <algorithm>
#include <cmath>

namespace tolma::enhanced::apt {

SyncSearchDesign DesignSyncSearch(double nominalPeriod, double maxClockErrorPpm, int lines) {
  SyncSearchDesign d;
  d.nominalPeriod = nominalPeriod;
  d.minPeriod = nominalPeriod * (1 - maxClockErrorPpm * 1e-6);
  d.maxPeriod = nominalPeriod * (1 + maxClockErrorPpm * 1e-6);
  d.lines = lines;
  d.periodStep = lines > 1 ? 2.0 / (lines - 1) : 1;
  return d;
}

SyncSearch::SyncSearch(const SyncSearchDesign& design)
    : design_(design),
      phases_(static_cast<int>(std::ceil(design.maxPeriod))),
      scores_{},
      folded_(static_cast<size_t>(phases_)),
      offsets_(static_cast<size_t>(design.lines)) {
  const auto length =
      static_cast<size_t>(phases_ + std::ceil((design.lines - 1) * design.maxPeriod) + 1);
  // Sync B's scores reach further by the most it moves with the clock error.
  const auto slack = static_cast<size_t>(std::ceil(design.nominalPeriod * 0.002)) + 1;
  scores_[0].resize(length);
  scores_[1].resize(length + 2 * slack);
  bSlack_ = static_cast<int>(slack);
}

int64_t SyncSearch::Span(const SyncTemplate& t) const {
  return static_cast<int64_t>(scores_[1].size()) + t.span;
}

void SyncSearch::UpdateScores(const SyncTemplate& t, const LevelHistory& h, int64_t first) {
  // The samples never change once held, so the scores of the window's
  // overlap with the last one move down and only its new end is computed.
  const int64_t shift = haveScores_ ? first - scoresFirst_ : -1;
  for (int s = 0; s < 2; ++s) {
    std::vector<float>& scores = scores_[static_cast<size_t>(s)];
    const auto length = static_cast<int64_t>(scores.size());
    const int64_t from = s == 0 ? first : first - bSlack_;
    int64_t kept = 0;
    if (shift >= 0 && shift < length) {
      kept = length - shift;
      std::copy(scores.begin() + shift, scores.end(), scores.begin());
    }
    SyncScores(t, s, h, from + kept, std::span<float>(scores).subspan(static_cast<size_t>(kept)));
  }
  scoresFirst_ = first;
  haveScores_ = true;
}

SyncFound SyncSearch::Find(const SyncTemplate& t, const LevelHistory& h, int64_t first) {
  UpdateScores(t, h, first);
  SyncFound best;
  double bestScore = -1e300;
  double bestMean = 0, bestDeviation = 0;
  for (double period = design_.minPeriod; period <= design_.maxPeriod + 1e-9;
       period += design_.periodStep) {
    for (int j = 0; j < design_.lines; ++j)
      offsets_[static_cast<size_t>(j)] = static_cast<size_t>(std::lround(j * period));
    const auto bOffset = static_cast<size_t>(bSlack_ + SyncBShift(t, period));
    double sum = 0, squares = 0;
    int bestPhase = 0;
    for (int phase = 0; phase < phases_; ++phase) {
      double f = 0;
      for (size_t offset : offsets_) {
        const size_t at = static_cast<size_t>(phase) + offset;
        f += scores_[0][at] + scores_[1][at + bOffset];
      }
      folded_[static_cast<size_t>(phase)] = static_cast<float>(f);
      sum += f;
      squares += f * f;
      if (f > folded_[static_cast<size_t>(bestPhase)]) bestPhase = phase;
    }
    const double f = folded_[static_cast<size_t>(bestPhase)];
    if (f > bestScore) {
      bestScore = f;
      bestMean = sum / phases_;
      bestDeviation = std::sqrt(std::max(0.0, squares / phases_ - bestMean * bestMean));
      best.start = first + bestPhase;
      best.period = period;
    }
  }
  best.strength = bestDeviation > 0 ? (bestScore - bestMean) / bestDeviation : 0;
  return best;
}

}  // namespace tolma::enhanced::apt
