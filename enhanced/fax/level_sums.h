#pragma once

#include "dsp/running_sums.h"

namespace tolma::enhanced::fax {

// What the discriminator's levels are summed as: each level with its power,
// so that means and power-weighted moments of any span cost a few look-ups.
struct LevelSums {
  double level = 0;
  double square = 0;
  double power = 0;
  double weighted = 0;        // power x level
  double weightedSquare = 0;  // power x level^2

  static LevelSums Of(float level, float power);
  LevelSums operator+(const LevelSums& o) const;
  LevelSums operator-(const LevelSums& o) const;
  LevelSums operator*(double f) const;
};

// The recent levels: position p of level i runs [i, i + 1).
using FaxLevels = dsp::RunningSums<LevelSums>;

// Means over [from, to), from < to, a span that the levels hold.
double MeanLevel(const FaxLevels& h, double from, double to);
double MeanSquare(const FaxLevels& h, double from, double to);
double MeanPower(const FaxLevels& h, double from, double to);

// Mean and variance of the levels over [from, to), each weighted by its
// discriminator power, so a fade within the span counts for little.
struct Moments {
  double mean = 0;
  double variance = 0;
};
Moments PowerWeighted(const FaxLevels& h, double from, double to);

}  // namespace tolma::enhanced::fax
