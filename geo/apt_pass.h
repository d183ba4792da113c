#pragma once

#include <optional>
#include <vector>

#include "geo/apt_scan.h"

namespace tolma::geo {

// How the pixels of a decoded picture sit in the APT line and in time, as
// the picture is shown (rows top-down).
struct PictureLayout {
  int width = 0;
  int rows = 0;
  // Shown as received from a southbound pass: the first line on top, the
  // line's words left to right. Otherwise turned half round: the first
  // line at the bottom, the words right to left.
  bool northToSouth = false;
  double lineStart = 0;      // the fraction of the line at the picture's first column
  double lineLength = 1;     // the fraction of the line the width spans
  double firstLineUnix = 0;  // when the first row's line began (its sync A)
  double rowSeconds = 0.5;   // between rows: half a second, times any compression
};

// A picture position, in pixels of the picture as shown: the centre of the
// top left pixel is (0.5, 0.5).
struct PicturePoint {
  double x = 0;
  double y = 0;
};

// The ground under every pixel of an APT picture from the orbit, the time
// of its lines and the scan.
class AptPass {
 public:
  AptPass(const Sgp4Model& model, const PictureLayout& layout, double yawDegrees);

  const PictureLayout& Layout() const { return layout_; }
  // The orbit gave a place for every row.
  bool Complete() const { return complete_; }
  // The satellite flew from south to north during the picture.
  bool Northbound() const;

  // The point below the satellite at a line (0 the first line received),
  // and the ground a line's scan sees at a place across the image (0 to 909).
  std::optional<Geodetic> SubPointOfLine(int line) const;
  std::optional<Geodetic> GroundOfLine(int line, double word) const;
  // The ground under a picture position; none outside the image words.
  std::optional<Geodetic> GroundAt(PicturePoint p) const;
  // Where a place appears in channel A's (0) or B's (1) image, if any row's
  // scan passes over it; the position may lie up to a row outside the picture.
  std::optional<PicturePoint> PictureOf(const Geodetic& place, int channel) const;

 private:
  double LineOfRow(double y) const;
  double RowOfLine(double line) const;
  const ScanFrame* FrameOfLine(double line) const;

  PictureLayout layout_;
  std::vector<std::optional<ScanFrame>> lines_;  // in time order, one per row
  std::vector<Geodetic> subPoints_;
  bool complete_ = true;
};

}  // namespace tolma::geo
