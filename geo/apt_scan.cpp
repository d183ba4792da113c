#include "geo/apt_scan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geo/vector3.h"

namespace tolma::geo {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// WGS-84.
constexpr double kEquatorRadius = 6378.137;
constexpr double kPolarRadius = 6356.752314245;

// The Earth-centred angle between nadir and the point seen at a scan angle,
// over a sphere of the local radius.
double GroundAngle(double scanAngle, double ratio) {
  return std::asin(std::clamp(ratio * std::sin(scanAngle), -1.0, 1.0)) - scanAngle;
}

double HeightRatio(const ScanFrame& frame) {
  return (frame.earthRadius + frame.height) / frame.earthRadius;
}

double EdgeGroundAngle(const ScanFrame& frame) {
  return GroundAngle(kAptScanEdgeDegrees * kDegree, HeightRatio(frame));
}

}  // namespace

ScanFrame ScanFrameOf(const SatelliteFix& fix, double yawDegrees) {
  ScanFrame frame;
  frame.position = fix.position;
  const Vector3 below = GeodeticToEarthFixed({fix.subPoint.latitude, fix.subPoint.longitude, 0.0});
  frame.earthRadius = std::sqrt(Dot(below, below));
  frame.height = fix.subPoint.height;
  frame.nadir = Unit(below - fix.position);
  const Vector3 flying =
      Unit(fix.orbitalVelocity - frame.nadir * Dot(fix.orbitalVelocity, frame.nadir));
  const Vector3 right = Cross(frame.nadir, flying);
  const double yaw = yawDegrees * kDegree;
  frame.across = right * std::cos(yaw) - flying * std::sin(yaw);
  frame.along = Cross(frame.across, frame.nadir);
  return frame;
}

double ScanAngleAt(const ScanFrame& frame, double word) {
  const double ground = EdgeGroundAngle(frame) * (2.0 * word / kAptImageWords - 1.0);
  // Looking right is the negative angle: word 0 lies on the right.
  return std::atan2(std::sin(ground), HeightRatio(frame) - std::cos(ground)) / kDegree;
}

double WordAtScanAngle(const ScanFrame& frame, double scanAngleDegrees) {
  const double ground = GroundAngle(scanAngleDegrees * kDegree, HeightRatio(frame));
  return (ground / EdgeGroundAngle(frame) + 1.0) * kAptImageWords / 2.0;
}

std::optional<Geodetic> GroundSeenAt(const ScanFrame& frame, double scanAngleDegrees) {
  const double scan = scanAngleDegrees * kDegree;
  const Vector3 look = frame.nadir * std::cos(scan) - frame.across * std::sin(scan);
  // The ray meets the ellipsoid where, with z stretched to make it a sphere,
  // |p + s d| = a.
  const double k = kEquatorRadius / kPolarRadius;
  const Vector3 p{frame.position[0], frame.position[1], frame.position[2] * k};
  const Vector3 d{look[0], look[1], look[2] * k};
  const double a = Dot(d, d), b = 2.0 * Dot(p, d);
  const double c = Dot(p, p) - kEquatorRadius * kEquatorRadius;
  const double discriminant = b * b - 4.0 * a * c;
  if (discriminant < 0.0) return std::nullopt;
  const double s = (-b - std::sqrt(discriminant)) / (2.0 * a);
  if (s <= 0.0) return std::nullopt;
  Geodetic ground = EarthFixedToGeodetic(frame.position + look * s);
  ground.height = 0.0;
  return ground;
}

}  // namespace tolma::geo
