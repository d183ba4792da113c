#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/running_sums.h"

namespace tolma::enhanced::apt {

// The demodulated levels, one a sample: value n is the level at sample n,
// so a time t lies at position t + 0.5 of the running sums.
using SampleLevels = dsp::RunningSums<double>;

// Sync A and sync B as one matched template over a line: each pulse's high
// and low words at whole-sample edges, weighted so that each sync's template
// has zero mean and ignores the line's level.
struct SyncTemplate {
  struct Edge {
    int offset;     // samples after the line start
    double weight;  // the score adds weight x (running sum at that sample)
  };
  std::array<std::vector<Edge>, 2> edges;  // sync A, sync B at the nominal period
  int span = 0;  // samples from the line start past the last edge, plus slack
  double nominalPeriod = 0;
  int syncBStart = 0;  // offset of sync B's first edge
  // The segments of the pulses, for levels and quality: [begin, end) offsets.
  struct Segment {
    int begin;
    int end;
    bool high;
    int sync;  // 0 = A, 1 = B
  };
  std::vector<Segment> segments;
  // What the video filter leaves of a pulse: the mean of a unit step pattern
  // over the inner high and inner low segments after the filter.
  std::array<double, 2> highResponse{1, 1};  // sync A, sync B
  std::array<double, 2> lowResponse{0, 0};
};

// samplesPerLine nominal; videoResponse is the demodulator's impulse response
// on the envelope (its low pass).
SyncTemplate DesignSyncTemplate(double samplesPerLine, std::span<const float> videoResponse);

// What the sync of one line tells.
struct SyncReading {
  double quality = 0;  // correlation coefficient of the syncs with the template, -1..1
  double white = 0;    // level of the sync's high words, unfiltered estimate
  double black = 0;    // level of its low words
};

// Sync B lies a line's half after sync A: at a line period other than the
// nominal one it moves by this many samples against the template.
int SyncBShift(const SyncTemplate& t, double period);

// The matched score of one sync (0 = A, 1 = B) of a line starting at sample
// `start`: larger where the pulses line up. All of it must be held.
double SyncScore(const SyncTemplate& t, int sync, const SampleLevels& h, int64_t start);
// Both syncs, sync B moved by bShift samples.
double LineScore(const SyncTemplate& t, const SampleLevels& h, int64_t start, int bShift);

// Scores of one sync at every start in [first, first + out.size()), all held.
void SyncScores(const SyncTemplate& t, int sync, const SampleLevels& h, int64_t first,
                std::span<float> out);

SyncReading ReadSync(const SyncTemplate& t, const SampleLevels& h, int64_t start, int bShift);

}  // namespace tolma::enhanced::apt
