#pragma once

#include "picture/rgb_picture.h"

namespace tolma::geo {

// Where a fax chart begins in its decoded picture. A decoder that keeps the
// phasing lines at the top of the picture shows there where its lines
// begin: the stations' phasing is black with a white pulse that ends at the
// line start, or white with a black pulse that opens the line.
struct ChartOrigin {
  bool found = false;
  int column = 0;  // the picture column where the chart's lines begin
  int row = 0;     // the first row after the phasing lines
};

ChartOrigin FindChartOrigin(const picture::RgbPicture& shown);

// The chart from its origin: each row turned round so that the line starts
// at the left edge, the phasing rows left out.
picture::RgbPicture ChartFromOrigin(const picture::RgbPicture& shown, const ChartOrigin& origin);

}  // namespace tolma::geo
