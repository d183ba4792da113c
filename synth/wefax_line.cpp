/*
 * Lays out fax lines as grey pixels, with the opening mark's widths derived from the line width by
 * integer division.
 */
#include "synth/wefax_line.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace tolma::synth {

int WefaxLineWidth(int ioc) {
  return TruncInt32(std::round(ioc * 3.141592653589793));
}

int WefaxMarkBlackColumns(int lineWidth) {
  return lineWidth / 20;
}

int WefaxMarkColumns(int lineWidth) {
  // Each part is truncated separately: 1810 columns give 90 + 45 = 135, leaving 1675 for content.
  return lineWidth / 20 + lineWidth / 40;
}

GreyPicture WefaxPhasingLine(int lineWidth) {
  GreyPicture line = GreyPicture::Filled(lineWidth, 1, 255);
  std::fill_n(line.pixels.begin(), WefaxMarkBlackColumns(lineWidth), 0);
  return line;
}

GreyPicture BuildWefaxFrame(const GreyPicture& content, int lineWidth) {
  const int black = WefaxMarkBlackColumns(lineWidth);
  const int mark = WefaxMarkColumns(lineWidth);
  GreyPicture frame = GreyPicture::Filled(lineWidth, content.height, 255);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < black; ++x) frame.At(x, y) = 0;
    // Columns from black up to mark are left untouched and keep the white fill.
    for (int x = mark; x < lineWidth; ++x) frame.At(x, y) = content.At(x - mark, y);
  }
  return frame;
}

}  // namespace tolma::synth
