#pragma once

#include <array>
#include <optional>
#include <string>

#include "geo/orbital_elements.h"

namespace tolma::geo {

using Vector3 = std::array<double, 3>;

// Position (km) and velocity (km/s) in the true-equator, mean-equinox frame
// of the element sets.
struct StateVector {
  Vector3 position{};
  Vector3 velocity{};
};

// Why a propagation gave no state: the orbit has left what the mean
// elements can describe.
enum class PropagationError {
  None,
  Eccentricity,     // mean eccentricity left [0, 1)
  MeanMotion,       // mean motion fell to zero or below
  SemilatusRectum,  // negative semi-latus rectum
  Decayed,          // the orbit dips below the Earth's surface
};

struct Propagation {
  StateVector state;
  PropagationError error = PropagationError::None;
};

// The coefficients SGP4 derives once from a near-Earth element set, with
// the WGS-72 constants the sets are fitted with.
struct Sgp4Model {
  OrbitalElements elements;
  double meanMotion = 0;  // the un-Kozai'd (Brouwer) mean motion
  double semiMajorAxis = 0;
  bool simplified = false;  // perigee below 220 km: the higher drag terms are dropped
  double eta = 0, con41 = 0, x1mth2 = 0, x7thm1 = 0;
  double cc1 = 0, cc4 = 0, cc5 = 0, d2 = 0, d3 = 0, d4 = 0;
  double t2cof = 0, t3cof = 0, t4cof = 0, t5cof = 0;
  double mdot = 0, argpdot = 0, nodedot = 0, nodecf = 0;
  double omgcof = 0, xmcof = 0, delmo = 0, sinmao = 0;
  double xlcof = 0, aycof = 0;
};

struct Sgp4Design {
  std::optional<Sgp4Model> model;
  std::string error;
};

// Refuses deep-space sets (a period of 225 minutes or more), whose lunar and
// solar terms this propagator does not carry, and sets that describe no orbit.
Sgp4Design DesignSgp4(const OrbitalElements& elements);

// The state at some minutes after the set's epoch (negative: before it).
Propagation PropagateSgp4(const Sgp4Model& model, double minutesSinceEpoch);

}  // namespace tolma::geo
