#include "geo/apt_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geo/vector3.h"

namespace tolma::geo {
namespace {

// Where the image words of channels A and B begin in the 2080 words of a line.
constexpr int kWordsPerLine = 2080;
constexpr int kImageStart[2] = {86, 86 + kWordsPerLine / 2};

}  // namespace

AptPass::AptPass(const Sgp4Model& model, const PictureLayout& layout, double yawDegrees)
    : layout_(layout) {
  lines_.resize(static_cast<size_t>(std::max(0, layout.rows)));
  subPoints_.resize(lines_.size());
  for (size_t k = 0; k < lines_.size(); ++k) {
    const auto fix =
        SatelliteAt(model, layout.firstLineUnix + static_cast<double>(k) * layout.rowSeconds);
    if (!fix) {
      complete_ = false;
      continue;
    }
    lines_[k] = ScanFrameOf(*fix, yawDegrees);
    subPoints_[k] = fix->subPoint;
  }
}

bool AptPass::Northbound() const {
  for (size_t k = 1; k < lines_.size(); ++k) {
    if (lines_[k - 1] && lines_[k]) return subPoints_[k].latitude > subPoints_[k - 1].latitude;
  }
  return false;
}

// Rows as shown and lines in time: the first line is on top only north to south.
double AptPass::LineOfRow(double y) const {
  return layout_.northToSouth ? y - 0.5 : layout_.rows - 0.5 - y;
}

double AptPass::RowOfLine(double line) const {
  return layout_.northToSouth ? line + 0.5 : layout_.rows - 0.5 - line;
}

const ScanFrame* AptPass::FrameOfLine(double line) const {
  const long k = std::lround(line);
  if (k < 0 || k >= static_cast<long>(lines_.size()) || !lines_[static_cast<size_t>(k)]) {
    return nullptr;
  }
  return &*lines_[static_cast<size_t>(k)];
}

std::optional<Geodetic> AptPass::SubPointOfLine(int line) const {
  if (FrameOfLine(line) == nullptr) return std::nullopt;
  return subPoints_[static_cast<size_t>(line)];
}

std::optional<Geodetic> AptPass::GroundOfLine(int line, double word) const {
  const ScanFrame* frame = FrameOfLine(line);
  if (frame == nullptr) return std::nullopt;
  return GroundSeenAt(*frame, ScanAngleAt(*frame, word));
}

std::optional<Geodetic> AptPass::GroundAt(PicturePoint p) const {
  const ScanFrame* frame = FrameOfLine(LineOfRow(p.y));
  if (frame == nullptr || layout_.width <= 0) return std::nullopt;
  const double column = layout_.northToSouth ? p.x : layout_.width - p.x;
  const double lineWord =
      (layout_.lineStart + layout_.lineLength * column / layout_.width) * kWordsPerLine;
  for (int start : kImageStart) {
    const double word = lineWord - start;
    if (word >= 0 && word < kAptImageWords) return GroundSeenAt(*frame, ScanAngleAt(*frame, word));
  }
  return std::nullopt;
}

std::optional<PicturePoint> AptPass::PictureOf(const Geodetic& place, int channel) const {
  const size_t n = lines_.size();
  if (n < 2 || !complete_ || layout_.width <= 0) return std::nullopt;
  const Vector3 target = GeodeticToEarthFixed(place);
  // How far the place lies ahead of a line's scan plane; the planes sweep
  // forward, so the place is crossed where this changes sign.
  const auto ahead = [&](size_t k) { return Dot(target - lines_[k]->position, lines_[k]->along); };
  size_t lo = 0, hi = 1;
  if (ahead(0) > 0 && ahead(n - 1) < 0) {
    hi = n - 1;
    while (hi - lo > 1) {
      const size_t mid = (lo + hi) / 2;
      (ahead(mid) > 0 ? lo : hi) = mid;
    }
  } else if (ahead(0) > 0) {
    lo = n - 2;
    hi = n - 1;
  }
  const double a = ahead(lo), b = ahead(hi);
  if (a <= b) return std::nullopt;
  const double line = static_cast<double>(lo) + a / (a - b);
  // A row past either end still draws at the picture's edge.
  if (line < -1.0 || line > static_cast<double>(n)) return std::nullopt;
  const ScanFrame& frame = *lines_[static_cast<size_t>(
      std::clamp<long>(std::lround(line), 0, static_cast<long>(n) - 1))];
  const Vector3 toPlace = target - frame.position;
  // Only the side of the Earth that faces the satellite is seen.
  if (Dot(toPlace, target) >= 0) return std::nullopt;
  const double scan =
      std::atan2(-Dot(toPlace, frame.across), Dot(toPlace, frame.nadir)) * 180.0 / std::numbers::pi;
  if (std::fabs(scan) > kAptScanEdgeDegrees) return std::nullopt;
  const double lineWord = kImageStart[channel] + WordAtScanAngle(frame, scan);
  const double column =
      (lineWord / kWordsPerLine - layout_.lineStart) / layout_.lineLength * layout_.width;
  return PicturePoint{layout_.northToSouth ? column : layout_.width - column, RowOfLine(line)};
}

}  // namespace tolma::geo
