/*
 * Small inline arithmetic on Vector3, each function returning a new value and leaving its
 * arguments alone.
 */
#pragma once

#include <cmath>

#include "geo/sgp4.h"

namespace tolma::geo {

inline double Dot(const Vector3& a, const Vector3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Order matters: x cross y is z, and swapping the arguments flips the sign.
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Vector3 operator*(const Vector3& a, double s) {
  return {a[0] * s, a[1] * s, a[2] * s};
}

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The vector must not have length zero, or the components come out as NaN.
inline Vector3 Unit(const Vector3& a) {
  return a * (1.0 / std::sqrt(Dot(a, a)));
}

}  // namespace tolma::geo
