#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tolma::enhanced::fax {

// Phasing lines as the levels show them: a pulse of one colour for a
// twentieth of every line, the rest of the line the other colour.
struct PhasingFound {
  double lpm = 0;     // lines a minute, measured (a standard rate when it is one)
  double period = 0;  // levels a line
  // +1: a black pulse on white, the line starting where the pulse begins;
  // -1: a white pulse on black (as stations send), the line starting where
  // the pulse ends.
  double polarity = 1;
  // Level position (counted since Reset) of the start of the newest pulse
  // whose whole line the search has seen.
  double pulseStart = 0;
  double pulseLevel = 0;  // mean level of the pulses
  double restLevel = 0;   // and of the rest of the lines
};

// Whether two findings a while apart show the same phasing: the same rate
// and polarity, and pulses a whole number of lines apart. A chart's lines
// may fold into something like phasing now and then, never for long.
bool SamePhasing(const PhasingFound& a, const PhasingFound& b);

// Finds phasing lines of any rate from 60 to 360 lines a minute and either
// polarity in the recent levels, by folding them over candidate line periods:
// at the right period the pulses pile up into one sharp pulse on a flat rest,
// at a multiple or a fraction of it only into half as much. The levels are
// kept as means over short bins, enough to place a pulse to a bin and cheap
// to fold again and again.
class PhasingSearch {
 public:
  // levelRate: levels a second, > 0.
  void Reset(double levelRate);
  void Step(float level);
  std::optional<PhasingFound> Find() const;
  // Levels since Reset.
  int64_t Count() const { return count_; }

 private:
  struct Reading {
    double contrast = 0;  // pulse minus rest, signed
    double phase = 0;     // where the pulse begins, bins after the fold's start
    double pulse = 0, rest = 0;
    bool flat = false;  // the rest is of one colour
  };
  Reading Fold(double periodBins, int lines) const;
  bool EveryLineShows(const Reading& r, double periodBins, int lines, int64_t start) const;
  float Bin(int64_t i) const { return bins_[static_cast<size_t>(i % capacity_)]; }

  double levelRate_ = 1;
  int binLevels_ = 1;
  int64_t capacity_ = 1;
  std::vector<float> bins_;  // ring of the newest bins
  int64_t binCount_ = 0;
  double sum_ = 0;
  int filled_ = 0;
  int64_t count_ = 0;
  mutable std::vector<double> profile_;
  mutable std::vector<int> hits_;
};

}  // namespace tolma::enhanced::fax
