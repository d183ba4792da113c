#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolma::geo {

// The mean elements of one two-line set, in the units the propagator takes:
// angles in radians, the mean motion in radians a minute, the epoch in UTC
// seconds since 1970.
struct OrbitalElements {
  std::string name;  // the set's title line, trimmed; empty for a bare pair
  long satelliteNumber = 0;
  double epochUnixSeconds = 0;
  double bstar = 0;        // drag term, per Earth radius
  double inclination = 0;  // radians
  double rightAscension = 0;
  double eccentricity = 0;
  double argumentOfPerigee = 0;
  double meanAnomaly = 0;
  double meanMotion = 0;  // radians a minute (the Kozai mean motion of the set)
};

struct ElementsResult {
  std::optional<OrbitalElements> elements;
  std::string error;  // why the lines were refused
};

// Whether the last digit of each line must be its checksum (digits summed,
// a minus counting one, modulo 10). Sets that only test the propagator's
// edge cases carry none.
enum class ChecksumRule { Check, Ignore };

// Reads the two element lines in their fixed columns; what follows column
// 69 is ignored.
ElementsResult ParseElements(std::string_view name, std::string_view line1, std::string_view line2,
                             ChecksumRule checksums = ChecksumRule::Check);

// The checksum a line should end with.
int LineChecksum(std::string_view line);

}  // namespace tolma::geo
