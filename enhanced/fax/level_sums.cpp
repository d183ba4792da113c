/*
 * Turns each level and its power into five additive terms, so a span's mean or variance comes from
 * the difference of two running sums divided by its length or its power.
 */
#include "enhanced/fax/level_sums.h"

namespace tolma::enhanced::fax {

LevelSums LevelSums::Of(float level, float power) {
  // Widened before multiplying, so the squares and products are not rounded to float.
  const double l = level;
  const double p = power;
  return {l, l * l, p, p * l, p * l * l};
}

LevelSums LevelSums::operator+(const LevelSums& o) const {
  return {level + o.level, square + o.square, power + o.power, weighted + o.weighted,
          weightedSquare + o.weightedSquare};
}

LevelSums LevelSums::operator-(const LevelSums& o) const {
  return {level - o.level, square - o.square, power - o.power, weighted - o.weighted,
          weightedSquare - o.weightedSquare};
}

LevelSums LevelSums::operator*(double f) const {
  return {level * f, square * f, power * f, weighted * f, weightedSquare * f};
}

// The span's length is the divisor, so from == to would divide by zero.
double MeanLevel(const FaxLevels& h, double from, double to) {
  return (h.SumTo(to).level - h.SumTo(from).level) / (to - from);
}

double MeanSquare(const FaxLevels& h, double from, double to) {
  return (h.SumTo(to).square - h.SumTo(from).square) / (to - from);
}

double MeanPower(const FaxLevels& h, double from, double to) {
  return (h.SumTo(to).power - h.SumTo(from).power) / (to - from);
}

Moments PowerWeighted(const FaxLevels& h, double from, double to) {
  const LevelSums span = h.SumTo(to) - h.SumTo(from);
  // Without power there is nothing to divide by, so mean and variance both come back 0; the
  // negated test catches NaN too.
  if (!(span.power > 0)) return {};
  const double mean = span.weighted / span.power;
  // Mean square less squared mean: levels 0 and 1 with powers 1 and 3 give mean 0.75 and variance
  // 0.75 - 0.5625 = 0.1875.
  return {mean, span.weightedSquare / span.power - mean * mean};
}

}  // namespace tolma::enhanced::fax
