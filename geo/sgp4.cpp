/*
 * Predicts where a near-Earth satellite is from its mean elements, by the SGP4 theory. DesignSgp4
 * works out once what does not depend on time. PropagateSgp4 takes that model and a time: it
 * applies the steady drift and drag, adds the long-period terms, solves Kepler's equation, adds
 * the short-period terms and turns the result into km and km/s. Lengths inside are mostly in Earth
 * radii, and the model is only read, so times may be asked for in any order.
 */
#include "geo/sgp4.h"

#include <cmath>
#include <numbers>

namespace tolma::geo {
namespace {

// WGS-72, the Earth model the element sets are fitted with.
constexpr double kMu = 398600.8;           // km^3/s^2
constexpr double kEarthRadius = 6378.135;  // km
constexpr double kJ2 = 0.001082616;
constexpr double kJ3 = -0.00000253881;
constexpr double kJ4 = -0.00000165597;
constexpr double kJ3OverJ2 = kJ3 / kJ2;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kTwoThirds = 2.0 / 3.0;
constexpr double kDeepSpaceMinutes = 225.0;

// Earth radii to the 2/3 power per minute: sqrt(mu / R^3) in minutes.
double Xke() {
  // About 0.0744, the radians a minute of a circular orbit at one Earth radius; with lengths in
  // Earth radii, Kepler's third law becomes n = xke / a^1.5.
  return 60.0 / std::sqrt(kEarthRadius * kEarthRadius * kEarthRadius / kMu);
}

}  // namespace

Sgp4Design DesignSgp4(const OrbitalElements& e) {
  const double xke = Xke();
  // The negated tests refuse NaN as well. The mean motion is divided by below, and an eccentricity
  // under 1 keeps the square root of 1 - e^2 real and nonzero.
  if (!(e.meanMotion > 0) || !(e.eccentricity >= 0 && e.eccentricity < 1)) {
    return {std::nullopt, "the elements describe no orbit"};
  }
  Sgp4Model m;
  m.elements = e;
  const double ecco = e.eccentricity;
  const double eccsq = ecco * ecco;
  const double omeosq = 1.0 - eccsq;
  const double rteosq = std::sqrt(omeosq);
  const double cosio = std::cos(e.inclination);
  const double cosio2 = cosio * cosio;
  const double sinio = std::sin(e.inclination);

  // The set's mean motion is Kozai's; SGP4 works with Brouwer's.
  const double ak = std::pow(xke / e.meanMotion, kTwoThirds);
  const double d1 = 0.75 * kJ2 * (3.0 * cosio2 - 1.0) / (rteosq * omeosq);
  double del = d1 / (ak * ak);
  // The J2 correction takes two rounds: del from the uncorrected axis gives a better axis, from
  // which del is computed again.
  const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  m.meanMotion = e.meanMotion / (1.0 + del);
  // Tested on the recovered motion, not the set's own; 225 minutes is 6.4 revolutions a day.
  if (kTwoPi / m.meanMotion >= kDeepSpaceMinutes) {
    return {std::nullopt, "deep-space orbit (period of 225 minutes or more)"};
  }
  const double ao = std::pow(xke / m.meanMotion, kTwoThirds);
  m.semiMajorAxis = ao;
  const double po = ao * omeosq;
  const double con42 = 1.0 - 5.0 * cosio2;
  m.con41 = -con42 - cosio2 - cosio2;
  const double posq = po * po;
  const double rp = ao * (1.0 - ecco);
  // With a perigee below 220 km the higher drag terms are left out, here and in PropagateSgp4.
  m.simplified = rp < 220.0 / kEarthRadius + 1.0;

  // The atmosphere's density falls off from 78 km; low perigees move the
  // reference height down.
  double sfour = 78.0 / kEarthRadius + 1.0;
  double qzms24 = std::pow((120.0 - 78.0) / kEarthRadius, 4);
  const double perigee = (rp - 1.0) * kEarthRadius;
  if (perigee < 156.0) {
    // The cases meet without a jump: 156 km would give 78, 130 km gives 52, and from 98 km down it
    // stays 20.
    double s = perigee < 98.0 ? 20.0 : perigee - 78.0;
    qzms24 = std::pow((120.0 - s) / kEarthRadius, 4);
    sfour = s / kEarthRadius + 1.0;
  }
  const double pinvsq = 1.0 / posq;
  const double tsi = 1.0 / (ao - sfour);
  m.eta = ao * ecco * tsi;
  const double etasq = m.eta * m.eta;
  const double eeta = ecco * m.eta;
  const double psisq = std::fabs(1.0 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double n = m.meanMotion;
  const double cc2 = coef1 * n *
                     (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                      0.375 * kJ2 * tsi / psisq * m.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  m.cc1 = e.bstar * cc2;
  // Divides by the eccentricity, so it is set to zero for nearly circular orbits; xmcof below does
  // the same.
  const double cc3 = ecco > 1.0e-4 ? -2.0 * coef * tsi * kJ3OverJ2 * n * sinio / ecco : 0.0;
  m.x1mth2 = 1.0 - cosio2;
  m.cc4 = 2.0 * n * coef1 * ao * omeosq *
          (m.eta * (2.0 + 0.5 * etasq) + ecco * (0.5 + 2.0 * etasq) -
           kJ2 * tsi / (ao * psisq) *
               (-3.0 * m.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * m.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                    std::cos(2.0 * e.argumentOfPerigee)));
  m.cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

  // Secular rates of the mean anomaly, perigee and node from J2 and J4.
  const double cosio4 = cosio2 * cosio2;
  const double temp1 = 1.5 * kJ2 * pinvsq * n;
  const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
  const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * n;
  m.mdot = n + 0.5 * temp1 * rteosq * m.con41 +
           0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
  m.argpdot = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * cosio;
  // The leading term has the opposite sign to cos i: the node drifts west for inclinations below
  // 90 degrees and east above.
  m.nodedot =
      xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * cosio;
  m.omgcof = e.bstar * cc3 * std::cos(e.argumentOfPerigee);
  m.xmcof = ecco > 1.0e-4 ? -kTwoThirds * coef * e.bstar / eeta : 0.0;
  m.nodecf = 3.5 * omeosq * xhdot1 * m.cc1;
  m.t2cof = 1.5 * m.cc1;
  // The long-period term divides by 1 + cos i, which vanishes at 180 degrees.
  const double onePlusCos = std::fabs(cosio + 1.0) > 1.5e-12 ? 1.0 + cosio : 1.5e-12;
  m.xlcof = -0.25 * kJ3OverJ2 * sinio * (3.0 + 5.0 * cosio) / onePlusCos;
  m.aycof = -0.5 * kJ3OverJ2 * sinio;
  // Values at the epoch, subtracted in PropagateSgp4 so that the corrections using them start from
  // zero at t = 0.
  m.delmo = std::pow(1.0 + m.eta * std::cos(e.meanAnomaly), 3);
  m.sinmao = std::sin(e.meanAnomaly);
  m.x7thm1 = 7.0 * cosio2 - 1.0;

  // Coefficients for the higher powers of time in the drag terms; PropagateSgp4 tests the same
  // flag before it reads them.
  if (!m.simplified) {
    const double cc1sq = m.cc1 * m.cc1;
    m.d2 = 4.0 * ao * tsi * cc1sq;
    const double temp = m.d2 * tsi * m.cc1 / 3.0;
    m.d3 = (17.0 * ao + sfour) * temp;
    m.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * m.cc1;
    m.t3cof = m.d2 + 2.0 * cc1sq;
    m.t4cof = 0.25 * (3.0 * m.d3 + m.cc1 * (12.0 * m.d2 + 10.0 * cc1sq));
    m.t5cof = 0.2 * (3.0 * m.d4 + 12.0 * m.cc1 * m.d3 + 6.0 * m.d2 * m.d2 +
                     15.0 * cc1sq * (2.0 * m.d2 + cc1sq));
  }
  return {m, {}};
}

Propagation PropagateSgp4(const Sgp4Model& m, double t) {
  const OrbitalElements& e = m.elements;
  const double xke = Xke();
  const double vkmpersec = kEarthRadius * xke / 60.0;

  // Secular gravity and drag.
  const double xmdf = e.meanAnomaly + m.mdot * t;
  const double argpdf = e.argumentOfPerigee + m.argpdot * t;
  const double nodedf = e.rightAscension + m.nodedot * t;
  double argpm = argpdf;
  double mm = xmdf;
  const double t2 = t * t;
  double nodem = nodedf + m.nodecf * t2;
  // The drag terms: tempa scales the semi-major axis by its square, tempe is taken off the
  // eccentricity, and templ, times the mean motion, is added to the mean anomaly.
  double tempa = 1.0 - m.cc1 * t;
  double tempe = e.bstar * m.cc4 * t;
  double templ = m.t2cof * t2;
  if (!m.simplified) {
    const double delomg = m.omgcof * t;
    const double delmtemp = 1.0 + m.eta * std::cos(xmdf);
    const double delm = m.xmcof * (delmtemp * delmtemp * delmtemp - m.delmo);
    const double temp = delomg + delm;
    mm = xmdf + temp;
    // What the mean anomaly gains the perigee loses, so their sum, the place along the orbit, is
    // unchanged by this term.
    argpm = argpdf - temp;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    tempa = tempa - m.d2 * t2 - m.d3 * t3 - m.d4 * t4;
    tempe = tempe + e.bstar * m.cc5 * (std::sin(mm) - m.sinmao);
    templ = templ + m.t3cof * t3 + t4 * (m.t4cof + t * m.t5cof);
  }
  Propagation out;
  double nm = m.meanMotion;
  if (nm <= 0.0) {
    out.error = PropagationError::MeanMotion;
    return out;
  }
  const double am = std::pow(xke / nm, kTwoThirds) * tempa * tempa;
  nm = xke / std::pow(am, 1.5);
  double em = e.eccentricity - tempe;
  // A small negative eccentricity, down to -0.001, is let through and raised to 1e-6 below; beyond
  // that the propagation is refused.
  if (em >= 1.0 || em < -0.001) {
    out.error = PropagationError::Eccentricity;
    return out;
  }
  if (em < 1.0e-6) em = 1.0e-6;
  mm = mm + m.meanMotion * templ;
  double xlm = mm + argpm + nodem;
  nodem = std::fmod(nodem, kTwoPi);
  argpm = std::fmod(argpm, kTwoPi);
  xlm = std::fmod(xlm, kTwoPi);
  // Taken from the wrapped sum, so the three angles still add up to xlm apart from whole turns.
  mm = std::fmod(xlm - argpm - nodem, kTwoPi);
  const double sinip = std::sin(e.inclination);
  const double cosip = std::cos(e.inclination);

  // Long-period periodics.
  const double axnl = em * std::cos(argpm);
  double temp = 1.0 / (am * (1.0 - em * em));
  const double aynl = em * std::sin(argpm) + temp * m.aycof;
  const double xl = mm + argpm + nodem + temp * m.xlcof * axnl;

  // Kepler's equation, in the elements that stay regular at zero eccentricity.
  const double u = std::fmod(xl - nodem, kTwoPi);
  double eo1 = u;
  // A value above the tolerance, so that the loop runs at least once.
  double tem5 = 9999.9;
  double sineo1 = 0, coseo1 = 0;
  // Newton's method on the eccentric anomaly plus the argument of perigee. It stops when a
  // correction falls below 1e-12, or after ten steps with the last value reached.
  for (int k = 1; std::fabs(tem5) >= 1.0e-12 && k <= 10; ++k) {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    // Steps are limited so that high eccentricities converge.
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0.0 ? 0.95 : -0.95;
    eo1 = eo1 + tem5;
  }

  // Short-period periodics.
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = am * (1.0 - el2);
  // Checked before the square roots below: the long-period term in aynl can push el2 past 1, which
  // would make pl and 1 - el2 negative.
  if (pl < 0.0) {
    out.error = PropagationError::SemilatusRectum;
    return out;
  }
  const double rl = am * (1.0 - ecose);
  const double rdotl = std::sqrt(am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1.0 - el2);
  temp = esine / (1.0 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  temp = 1.0 / pl;
  const double temp1 = 0.5 * kJ2 * temp;
  const double temp2 = temp1 * temp;
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * m.con41) + 0.5 * temp1 * m.x1mth2 * cos2u;
  su = su - 0.25 * temp2 * m.x7thm1 * sin2u;
  const double xnode = nodem + 1.5 * temp2 * cosip * sin2u;
  const double xinc = e.inclination + 1.5 * temp2 * cosip * sinip * cos2u;
  const double mvt = rdotl - nm * temp1 * m.x1mth2 * sin2u / xke;
  const double rvdot = rvdotl + nm * temp1 * (m.x1mth2 * cos2u + 1.5 * m.con41) / xke;

  // Orientation vectors.
  const double sinsu = std::sin(su), cossu = std::cos(su);
  const double snod = std::sin(xnode), cnod = std::cos(xnode);
  const double sini = std::sin(xinc), cosi = std::cos(xinc);
  const double xmx = -snod * cosi;
  const double xmy = cnod * cosi;
  // uv points from the Earth's centre to the satellite, vv at right angles to it in the orbit
  // plane, along the motion; the velocity below is the sum of a radial part on uv and a transverse
  // part on vv.
  const Vector3 uv{xmx * sinsu + cnod * cossu, xmy * sinsu + snod * cossu, sini * sinsu};
  const Vector3 vv{xmx * cossu - cnod * sinsu, xmy * cossu - snod * sinsu, sini * cossu};
  for (int i = 0; i < 3; ++i) {
    out.state.position[i] = mrt * uv[i] * kEarthRadius;
    out.state.velocity[i] = (mvt * uv[i] + rvdot * vv[i]) * vkmpersec;
  }
  // Set after the state is filled in, so a decayed result still carries numbers; callers must look
  // at error first, as SatelliteAt does.
  if (mrt < 1.0) out.error = PropagationError::Decayed;
  return out;
}

}  // namespace tolma::geo
