#include "enhanced/apt/sync_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
      lineStarts_(static_cast<size_t>(std::max(design.lines, 0))) {
  const auto length =
      static_cast<size_t>(phases_ + std::ceil((design.lines - 1) * design.maxPeriod) + 1);
  // Sync B's scores reach further by the most it moves with the clock error.
  const auto slack = static_cast<size_t>(std::ceil(design.nominalPeriod * 0.002)) + 1;
  scores_[0].resize(length);
  combined_.resize(length);
  scores_[1].resize(length + 2 * slack);
  bSlack_ = static_cast<int>(slack);
}

int64_t SyncSearch::Span(const SyncTemplate& t) const {
  return static_cast<int64_t>(scores_[1].size()) + t.span;
}

void SyncSearch::UpdateScores(const SyncTemplate& t, const SampleLevels& h, int64_t first) {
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

void SyncSearch::Fold(const SyncTemplate& t, double period) {
  // Sync B's place against sync A changes only every few periods tried.
  const int bShift = SyncBShift(t, period);
  if (bShift != combinedShift_) {
    const auto bOffset = static_cast<size_t>(bSlack_ + bShift);
    for (size_t i = 0; i < combined_.size(); ++i)
      combined_[i] = scores_[0][i] + scores_[1][i + bOffset];
    combinedShift_ = bShift;
  }
  for (size_t j = 0; j < lineStarts_.size(); ++j)
    lineStarts_[j] = combined_.data() + std::lround(static_cast<double>(j) * period);
  // Eight phases at a time summed in locals, which the compiler keeps in
  // registers and vectorises; the last few one by one.
  constexpr size_t kBlock = 8;
  const size_t blocked = folded_.size() / kBlock * kBlock;
  for (size_t p = 0; p < blocked; p += kBlock) {
    std::array<float, kBlock> sum{};
    for (const float* line : lineStarts_) {
      for (size_t k = 0; k < kBlock; ++k) sum[k] += line[p + k];
    }
    std::copy(sum.begin(), sum.end(), folded_.begin() + static_cast<std::ptrdiff_t>(p));
  }
  for (size_t p = blocked; p < folded_.size(); ++p) {
    float sum = 0;
    for (const float* line : lineStarts_) sum += line[p];
    folded_[p] = sum;
  }
}

SyncFound SyncSearch::Find(const SyncTemplate& t, const SampleLevels& h, int64_t first) {
  UpdateScores(t, h, first);
  combinedShift_ = std::numeric_limits<int>::min();
  SyncFound best;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (double period = design_.minPeriod; period <= design_.maxPeriod + 1e-9;
       period += design_.periodStep) {
    Fold(t, period);
    const auto peak = std::max_element(folded_.begin(), folded_.end());
    if (*peak > bestScore) {
      bestScore = *peak;
      best.start = first + (peak - folded_.begin());
      best.period = period;
    }
  }
  // How far the best stands out of the other phases at its period.
  Fold(t, best.period);
  double sum = 0, squares = 0;
  for (const float f : folded_) {
    sum += f;
    squares += static_cast<double>(f) * f;
  }
  const double mean = sum / phases_;
  const double deviation = std::sqrt(std::max(0.0, squares / phases_ - mean * mean));
  best.strength = deviation > 0 ? (bestScore - mean) / deviation : 0;
  return best;
}

}  // namespace tolma::enhanced::apt
