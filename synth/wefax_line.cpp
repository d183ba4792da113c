/*
 * Lays out fax lines as grey pixels, 0 for black and 255 for white. The phasing pulse and the
 * black part of the line mark share one width, so both follow the same twentieth of a line.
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

int WefaxMarkColumns(int lineWidth, WefaxLineMark mark) {
  return mark == WefaxLineMark::Bw ? lineWidth / 20 + lineWidth / 40 : 0;
}

GreyPicture WefaxPhasingLine(int lineWidth, WefaxPhasing phasing) {
  const int pulse = WefaxMarkBlackColumns(lineWidth);
  if (phasing == WefaxPhasing::Bw) {
    GreyPicture line = GreyPicture::Filled(lineWidth, 1, 255);
    std::fill_n(line.pixels.begin(), pulse, 0);
    return line;
  }
  GreyPicture line = GreyPicture::Filled(lineWidth, 1, 0);
  std::fill(line.pixels.end() - pulse, line.pixels.end(), 255);
  return line;
}

GreyPicture BuildWefaxFrame(const GreyPicture& content, int lineWidth, WefaxLineMark mark) {
  const int black = mark == WefaxLineMark::Bw ? WefaxMarkBlackColumns(lineWidth) : 0;
  const int columns = WefaxMarkColumns(lineWidth, mark);
  // Starting from white leaves the mark's second part ready: at width 1810 columns 0 to 89 turn
  // black, 90 to 134 stay white and content fills the rest, 1675 wide.
  GreyPicture frame = GreyPicture::Filled(lineWidth, content.height, 255);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < black; ++x) frame.At(x, y) = 0;
    for (int x = columns; x < lineWidth; ++x) frame.At(x, y) = content.At(x - columns, y);
  }
  return frame;
}

}  // namespace tolma::synth
