#pragma once

#include <string>

#include "acquisition/program.h"

namespace tolma::acquisition {

// The Values box of the last run: counts, the tracked subcarrier, the measured
// sampling-rate correction and the peak values; after an enhanced run also
// the lines of its receiver.
std::string CalibrationValuesText(const Program& program);

// The sampling-rate correction the subcarrier lock found: the subcarrier
// period measured over the nominal one (the fs-Correction of the Values).
double FsCorrectionFound(const Program& program);

}  // namespace tolma::acquisition
