#pragma once

#include <vector>

namespace tolma::enhanced::fax {

// Where the lines of a picture sent without phasing start, from its lines
// folded at their period; the columns wrap around. Each is a column number.
struct FoldedLines {
  std::vector<double> level;     // each column's mean level
  std::vector<double> steady;    // its mean sharpened level: a line that stays
  std::vector<double> activity;  // its mean sharpened energy: anything there
};

// A sender that still opens its lines with a mark: a black pulse a
// twentieth of the line wide, white after it, in every line; -1 without.
int MarkColumn(const FoldedLines& folded);

// A chart: the middle of the narrowest gap between dark lines that stay in
// every line (its white margin between the two sides of its frame; its
// grid's gaps are wider). A picture without such lines: the middle of the
// widest band of columns that nothing crosses, a column being quiet when it
// holds no more than the noise, which the quietest columns show.
int QuietBandMiddle(const FoldedLines& folded);

// The second of those on its own.
int WidestQuietMiddle(const std::vector<double>& activity);

}  // namespace tolma::enhanced::fax
