#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "enhanced/apt/sync_correlator.h"

namespace tolma::enhanced::apt {

// Where the lines are, found without any earlier lock: the sync scores of a
// few lines folded at every line period the clock error allows, so the syncs
// of all those lines add up and stand out of noise that hides each one.
struct SyncSearchDesign {
  double nominalPeriod = 0;  // samples a line at the nominal rate
  double minPeriod = 0;
  double maxPeriod = 0;
  double periodStep = 1;  // keeps the fold within a sample or two over `lines`
  int lines = 0;          // lines folded
};

SyncSearchDesign DesignSyncSearch(double nominalPeriod, double maxClockErrorPpm, int lines);

struct SyncFound {
  int64_t start = 0;    // score peak of the first folded line
  double period = 0;    // samples a line
  double strength = 0;  // the peak's distance from the folds' mean, in standard deviations
};

class SyncSearch {
 public:
  explicit SyncSearch(const SyncSearchDesign& design);
  // Samples from `first` that Find reads.
  int64_t Span(const SyncTemplate& t) const;
  // The best fold of the lines from `first`; allocates nothing. The same
  // template and history on every call since construction.
  SyncFound Find(const SyncTemplate& t, const SampleLevels& h, int64_t first);

 private:
  void UpdateScores(const SyncTemplate& t, const SampleLevels& h, int64_t first);
  // folded_ = the combined scores of the lines at this period, by phase.
  void Fold(const SyncTemplate& t, double period);

  SyncSearchDesign design_;
  int phases_ = 0;
  std::array<std::vector<float>, 2> scores_;  // sync A, sync B
  std::vector<float> combined_;               // sync A's scores plus sync B's where it lies
  int combinedShift_ = 0;                     // the sync B shift that combined_ holds
  std::vector<float> folded_;
  std::vector<const float*> lineStarts_;  // each folded line's first score at the period
  int bSlack_ = 0;                        // sync B's scores start this much earlier
  int64_t scoresFirst_ = 0;
  bool haveScores_ = false;
};

}  // namespace tolma::enhanced::apt
