#pragma once

namespace tolma::dsp {

// Test recordings must be the same bytes with every C library, and libm's sin
// and log are not correctly rounded everywhere. These use only +, -, *, / and
// exact operations (floor, frexp, ldexp), so their results are fixed by IEEE 754.

// sin(2 pi turns), to within a few units in the last place.
double SinTurns(double turns);

// Natural logarithm of a positive finite x.
double NaturalLog(double x);

// e^x for |x| below about 700.
double Exp(double x);

}  // namespace tolma::dsp
