#pragma once

#include "geo/satellite_track.h"
#include "geo/sgp4.h"
#include "geo/tle_file.h"

namespace tolma::geo::test {

// A NOAA 19 set written for these tests from the orbit's public figures
// (99.1 degrees, 14.121 revolutions a day), epoch 2016-11-20 12:00 UTC.
inline constexpr const char* kNoaa19Tle =
    "NOAA 19\n"
    "1 33591U 09005A   16325.50000000  .00000080  00000-0  68000-4 0  9993\n"
    "2 33591  99.1400 300.0000 0014000 100.0000 260.2000 14.12100000399993\n";

inline Sgp4Model Noaa19() {
  return *DesignSgp4(ReadTleText(kNoaa19Tle).sets.at(0)).model;
}

// The first instant after the epoch when the satellite crosses a latitude
// going north or south.
inline double CrossingOf(const Sgp4Model& model, double latitude, bool northbound) {
  const double epoch = model.elements.epochUnixSeconds;
  double before = SatelliteAt(model, epoch)->subPoint.latitude;
  for (double t = epoch + 1; t < epoch + 86400; t += 1) {
    const double now = SatelliteAt(model, t)->subPoint.latitude;
    if (northbound ? before < latitude && now >= latitude : before > latitude && now <= latitude)
      return t;
    before = now;
  }
  return epoch;
}

}  // namespace tolma::geo::test
