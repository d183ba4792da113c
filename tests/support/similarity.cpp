/*
 * Measures how well a decoded picture matches the one it was made from. Both are first turned into
 * grey levels, top row first, by DecodedLevels and TruthLevels. AlignedCorrelation then finds the
 * sideways shift and the row offset that fit best and returns the correlation there, while
 * SlantPixels follows the shift down the picture to see how far it drifts.
 */
#include "support/similarity.h"

#include <cmath>

namespace tolma::test {
namespace {

// The leftmost pixel sits in the highest bits. With 1 bit per pixel, x = 10 is bit 5 of byte 1;
// with 4 bits, an even x is the upper half of its byte.
double Pixel(const picture::PictureStore& s, const uint8_t* row, int x) {
  switch (s.bitsPerPixel) {
    case 1:
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return ((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15) / 15.0;
    // With 224 colours the index runs to 223, and 223 >> 3 is 27, so the brightest step gives 1.0.
    // Otherwise index 199 does.
    default:
      // Colour pictures keep 8 colours per brightness step.
      return s.header.biClrUsed == 224 ? (row[x] >> 3) / 27.0 : row[x] / 199.0;
  }
}

double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = a.size();
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= n;
  mb /= n;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < n; ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  // A flat input has no variance and counts as uncorrelated, which also avoids dividing by zero.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// Sums are enough, because the correlation they feed does not change with scale.
std::vector<double> ColumnProfile(const LevelImage& im, int firstRow, int rows) {
  std::vector<double> p(static_cast<size_t>(im.width), 0);
  for (int y = firstRow; y < firstRow + rows; ++y) {
    for (int x = 0; x < im.width; ++x) p[static_cast<size_t>(x)] += im.At(x, y);
  }
  return p;
}

// Correlation of a with b shifted circularly left by `shift` columns.
double ShiftedPearson(const std::vector<double>& a, const std::vector<double>& b, int shift) {
  const size_t w = b.size();
  std::vector<double> shifted(w);
  for (size_t x = 0; x < w; ++x) shifted[x] = b[(x + static_cast<size_t>(shift)) % w];
  return Pearson(a, shifted);
}

// The circular shift of b that matches a best, refined to a fraction of a
// column by a parabola through the best and its neighbours.
double BestShift(const std::vector<double>& a, const std::vector<double>& b) {
  const int w = static_cast<int>(b.size());
  std::vector<double> r(static_cast<size_t>(w));
  int best = 0;
  for (int shift = 0; shift < w; ++shift) {
    r[static_cast<size_t>(shift)] = ShiftedPearson(a, b, shift);
    if (r[static_cast<size_t>(shift)] > r[static_cast<size_t>(best)]) best = shift;
  }
  const double left = r[static_cast<size_t>((best + w - 1) % w)];
  const double mid = r[static_cast<size_t>(best)];
  const double right = r[static_cast<size_t>((best + 1) % w)];
  // With neighbours 0.8 and 0.9 around a peak of 1.0 the curve is -0.3, and the peak moves 0.17
  // columns towards the higher neighbour. A curve that is not negative has no peak to refine.
  const double curve = left - 2 * mid + right;
  return best + (curve < 0 ? 0.5 * (left - right) / curve : 0.0);
}

}  // namespace

LevelImage DecodedLevels(const picture::PictureStore& s, bool northToSouth) {
  LevelImage im{s.pictureWidth, s.linesInPicture, {}};
  im.v.resize(static_cast<size_t>(im.width) * im.height);
  for (int y = 0; y < im.height; ++y) {
    // DIB rows count upward; the top row is the last one.
    const int dibRow = s.linesInPicture - 1 - y;
    const uint8_t* row = s.bits.data() + s.bitsOffset + static_cast<size_t>(dibRow) * s.rowStride;
    for (int x = 0; x < im.width; ++x) {
      const double level = Pixel(s, row, x);
      if (northToSouth) {
        im.v[static_cast<size_t>(y) * im.width + x] = level;
      } else {
        // A pass in the other direction is turned by 180 degrees, so both the rows and the columns
        // are reversed.
        im.v[static_cast<size_t>(im.height - 1 - y) * im.width + (im.width - 1 - x)] = level;
      }
    }
  }
  return im;
}

LevelImage TruthLevels(const synth::GreyPicture& truth, int width) {
  LevelImage im{width, truth.height, {}};
  im.v.resize(static_cast<size_t>(width) * truth.height);
  for (int y = 0; y < truth.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long>(x) * truth.width / width);
      im.v[static_cast<size_t>(y) * width + x] = truth.At(sx, y) / 255.0;
    }
  }
  return im;
}

// The sideways shift is found once from the column profiles, so the search over row offsets need
// not repeat it for each offset.
double AlignedCorrelation(const LevelImage& decoded, const LevelImage& truth) {
  if (decoded.width != truth.width || decoded.height == 0) return 0;
  const int w = decoded.width;
  const std::vector<double> pd = ColumnProfile(decoded, 0, decoded.height);
  const std::vector<double> pt = ColumnProfile(truth, 0, truth.height);
  int bestShift = 0;
  double best = -2;
  for (int shift = 0; shift < w; ++shift) {
    const double r = ShiftedPearson(pd, pt, shift);
    if (r > best) {
      best = r;
      bestShift = shift;
    }
  }
  double bestR = -2;
  for (int offset = -decoded.height; offset < truth.height; ++offset) {
    std::vector<double> a, b;
    for (int y = 0; y < decoded.height; ++y) {
      const int ty = y + offset;
      if (ty < 0 || ty >= truth.height) continue;
      for (int x = 0; x < w; ++x) {
        a.push_back(decoded.At(x, y));
        b.push_back(truth.At((x + bestShift) % w, ty));
      }
    }
    // Fewer than eight overlapping rows could match by chance and are not scored. If no offset
    // reaches eight, the result stays at -2, below any real correlation.
    if (a.size() < static_cast<size_t>(w) * 8) continue;
    const double r = Pearson(a, b);
    if (r > bestR) bestR = r;
  }
  return bestR;
}

double SlantPixels(const LevelImage& decoded, const LevelImage& truth, int bandRows, int rows) {
  if (decoded.width != truth.width || bandRows < 1) return 0;
  const int w = decoded.width;
  const std::vector<double> pt = ColumnProfile(truth, 0, truth.height);
  // Band centres and their shifts, each unwrapped to lie nearest the one before.
  std::vector<double> centres, shifts;
  // Rows left over after the last full band are not used.
  for (int y = 0; y + bandRows <= decoded.height; y += bandRows) {
    double shift = BestShift(ColumnProfile(decoded, y, bandRows), pt);
    // Shifts are circular: at width 100, a 2 after a 98 is taken as 102, so a steady drift does
    // not seem to jump back.
    if (!shifts.empty()) shift -= w * std::round((shift - shifts.back()) / w);
    centres.push_back(y + 0.5 * bandRows);
    shifts.push_back(shift);
  }
  const size_t n = centres.size();
  if (n < 2) return 0;
  double mc = 0, ms = 0;
  for (size_t i = 0; i < n; ++i) {
    mc += centres[i] / n;
    ms += shifts[i] / n;
  }
  double scs = 0, scc = 0;
  for (size_t i = 0; i < n; ++i) {
    scs += (centres[i] - mc) * (shifts[i] - ms);
    scc += (centres[i] - mc) * (centres[i] - mc);
  }
  // The least-squares slope is in columns per row, so multiplying by rows gives the drift over
  // that height.
  return scs / scc * rows;
}

}  // namespace tolma::test
