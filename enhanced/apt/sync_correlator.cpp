/*
 * Turns the sync pulse layout into a matched template once, then holds sample levels against it at
 * candidate line starts. DesignSyncTemplate gives two views of the same pulses: weighted edges,
 * which make a score a few running-sum lookups, and segments, which ReadSync walks sample by
 * sample for quality, black and white. Nothing is kept between calls, and the history must hold
 * the samples read.
 */
#include "enhanced/apt/sync_correlator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "enhanced/apt/apt_format.h"

namespace tolma::enhanced::apt {
namespace {

constexpr std::array<SyncPattern, 2> kSyncs = {kSyncA, kSyncB};

// Sums of the levels over one sync's high and low segments.
struct SegmentSums {
  double high = 0, low = 0, squares = 0;
  int highCount = 0, lowCount = 0;
  void Add(const SegmentSums& o) {
    high += o.high;
    low += o.low;
    squares += o.squares;
    highCount += o.highCount;
    lowCount += o.lowCount;
  }
};

}  // namespace

SyncTemplate DesignSyncTemplate(double samplesPerLine, std::span<const float> videoResponse) {
  SyncTemplate t;
  const double samplesPerWord = samplesPerLine / kWordsPerLine;
  // Each edge is rounded from the line start, so rounding errors do not add up from pulse to
  // pulse: at 2.6 samples a word, words 1, 2 and 3 fall at 3, 5 and 8.
  auto sample = [&](int word) { return static_cast<int>(std::lround(word * samplesPerWord)); };
  for (int s = 0; s < 2; ++s) {
    std::map<int, double> weights;
    const SyncPattern& p = kSyncs[static_cast<size_t>(s)];
    const int end = sample(p.firstWord + kSyncPulses * p.periodWords);
    int highSamples = 0;
    for (int i = 0; i < kSyncPulses; ++i) {
      const int rise = p.firstWord + i * p.periodWords;
      const SyncTemplate::Segment high{sample(rise), sample(rise + p.highWords), true, s};
      const SyncTemplate::Segment low{high.end, sample(rise + p.periodWords), false, s};
      t.segments.push_back(high);
      t.segments.push_back(low);
      highSamples += high.end - high.begin;
    }
    // The difference of the high and low means: the matched zero-mean template.
    const int lowSamples = end - sample(p.firstWord) - highSamples;
    for (const auto& g : t.segments) {
      if (g.sync != s) continue;
      const double w = g.high ? 1.0 / highSamples : -1.0 / lowSamples;
      // A segment's sum is the running sum at its end less that at its begin. Neighbours share an
      // edge and merge there: with 8 high and 8 low samples, a fall gets 1/8 + 1/8 = 1/4, a rise
      // -1/4 and the two outer edges -1/8.
      weights[g.end] += w;
      weights[g.begin] -= w;
    }
    for (const auto& [offset, weight] : weights) {
      if (weight != 0) t.edges[static_cast<size_t>(s)].push_back({offset, weight});
    }
    t.span = std::max(t.span, end + 1);
  }
  t.nominalPeriod = samplesPerLine;
  t.syncBStart = sample(kSyncB.firstWord);
  // Room for sync B moving with the clock error.
  t.span += static_cast<int>(std::ceil(t.syncBStart * 0.002)) + 1;

  // A unit pulse pattern through the filter, read on the inner pulses the
  // way ReadSync reads them.
  const int half = static_cast<int>(videoResponse.size()) / 2;
  // Sample n sits at index n + half, so the filter's centre tap reads sample n itself and its ends
  // stay inside the padding.
  std::vector<double> pattern(static_cast<size_t>(t.span + 2 * half), 0.0);
  for (const auto& g : t.segments) {
    if (!g.high) continue;
    for (int n = g.begin; n < g.end; ++n) pattern[static_cast<size_t>(n + half)] = 1;
  }
  for (int s = 0; s < 2; ++s) {
    SegmentSums sums;
    for (size_t i = 0; i < t.segments.size(); ++i) {
      const auto& g = t.segments[i];
      // This relies on the push order above, high then low for each pulse: segments 2 and 3 are
      // pulse 1. The first and last pulses border on levels outside the sync, so they are left
      // out.
      const size_t pulse = i % (2 * kSyncPulses) / 2;
      if (g.sync != s || pulse == 0 || pulse == kSyncPulses - 1) continue;
      for (int n = g.begin; n < g.end; ++n) {
        double y = 0;
        for (size_t k = 0; k < videoResponse.size(); ++k)
          y += videoResponse[k] * pattern[static_cast<size_t>(n + half) + k - half];
        (g.high ? sums.high : sums.low) += y;
        (g.high ? sums.highCount : sums.lowCount) += 1;
      }
    }
    t.highResponse[static_cast<size_t>(s)] = sums.high / sums.highCount;
    t.lowResponse[static_cast<size_t>(s)] = sums.low / sums.lowCount;
  }
  return t;
}

int SyncBShift(const SyncTemplate& t, double period) {
  // With syncBStart 5000, a period 0.1% long moves sync B by 5 samples; the template's span leaves
  // room for 0.2%.
  return static_cast<int>(std::lround(t.syncBStart * (period / t.nominalPeriod - 1)));
}

double SyncScore(const SyncTemplate& t, int sync, const SampleLevels& h, int64_t start) {
  double score = 0;
  for (const auto& e : t.edges[static_cast<size_t>(sync)])
    score += e.weight * h.SumTo(start + e.offset);
  return score;
}

double LineScore(const SyncTemplate& t, const SampleLevels& h, int64_t start, int bShift) {
  return SyncScore(t, 0, h, start) + SyncScore(t, 1, h, start + bShift);
}

void SyncScores(const SyncTemplate& t, int sync, const SampleLevels& h, int64_t first,
                std::span<float> out) {
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(SyncScore(t, sync, h, first + static_cast<int64_t>(i)));
}

SyncReading ReadSync(const SyncTemplate& t, const SampleLevels& h, int64_t start, int bShift) {
  std::array<SegmentSums, 2> all{}, inner{};
  for (size_t i = 0; i < t.segments.size(); ++i) {
    const auto& g = t.segments[i];
    const size_t pulse = i % (2 * kSyncPulses) / 2;
    const bool isInner = pulse != 0 && pulse != kSyncPulses - 1;
    SegmentSums segment;
    const int64_t at = start + (g.sync == 1 ? bShift : 0);
    for (int n = g.begin; n < g.end; ++n) {
      const double v = h.Value(at + n);
      (g.high ? segment.high : segment.low) += v;
      (g.high ? segment.highCount : segment.lowCount) += 1;
      segment.squares += v * v;
    }
    all[static_cast<size_t>(g.sync)].Add(segment);
    if (isInner) inner[static_cast<size_t>(g.sync)].Add(segment);
  }
  // Pearson correlation with the matched template, both syncs pooled.
  double product = 0, templateSquares = 0, levelSquares = 0;
  SyncReading r;
  for (size_t s = 0; s < 2; ++s) {
    const SegmentSums& a = all[s];
    const double n = a.highCount + a.lowCount;
    const double highShare = a.highCount / n;
    // The template is 1 - highShare on high samples and -highShare on low ones; it sums to zero,
    // so the levels' mean drops out. In one sync, four highs of 3 and four lows of 1 give product
    // 4, squares 2 and 8, and 4 / sqrt(16) = 1.
    product += (1 - highShare) * a.high - highShare * a.low;
    templateSquares +=
        a.highCount * (1 - highShare) * (1 - highShare) + a.lowCount * highShare * highShare;
    levelSquares += a.squares - (a.high + a.low) * (a.high + a.low) / n;

    // Undo the filter's rounding of the pulses.
    const SegmentSums& b = inner[s];
    // A filtered high reads black + contrast x highResponse, a low black + contrast x lowResponse.
    // With responses 0.9 and 0.1, means of 0.92 and 0.28 give contrast 0.8, black 0.2 and white 1.
    const double contrast =
        (b.high / b.highCount - b.low / b.lowCount) / (t.highResponse[s] - t.lowResponse[s]);
    const double black = b.low / b.lowCount - contrast * t.lowResponse[s];
    r.black += black / 2;
    r.white += (black + contrast) / 2;
  }
  const double norm = std::sqrt(templateSquares * levelSquares);
  // Flat levels have no variance to correlate and read as quality 0.
  r.quality = norm > 0 ? product / norm : 0;
  return r;
}

}  // namespace tolma::enhanced::apt
