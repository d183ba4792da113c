#pragma once

#include <cstdint>

namespace tolma::enhanced::fax {

// The line starts as a straight line over the line number, fitted by
// weighted least squares to the marks measured, older marks fading by a
// constant factor a line. A sound card's clock error is a constant slope, so
// the fit holds the picture straight through lines whose mark is lost.
// Positions are in history positions, lines counted from the first picture
// line (phasing lines before it are negative).
class LineClock {
 public:
  // nominalPeriod: positions a line as the parameters give it, > 0;
  // keep: the factor on older marks each line, 0 < keep <= 1.
  void Reset(double origin, double nominalPeriod, double keep);
  // One line on: older marks count for less.
  void Age();
  void Add(int64_t line, double position, double weight);

  // Holds where `line` starts and runs on at `period` from there: a clock
  // read from elsewhere than the marks. A mark added later refits it.
  void Turn(int64_t line, double period);

  double StartOf(int64_t line) const;
  double Period() const { return nominal_ + slope_; }
  double NominalPeriod() const { return nominal_; }

 private:
  void Solve();

  double origin_ = 0;
  double nominal_ = 1;
  double keep_ = 1;
  // Sums of w, w n, w n^2, w r, w n r, with r the residual from the nominal grid.
  double s0_ = 0, s1_ = 0, s2_ = 0, sr_ = 0, snr_ = 0;
  double offset_ = 0;  // fitted residual at line 0
  double slope_ = 0;   // fitted residual per line
};

}  // namespace tolma::enhanced::fax
