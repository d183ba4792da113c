#pragma once

#include <string>

#include "acquisition/program.h"
#include "enhanced/receiver.h"

namespace tolma::acquisition {

// The Values box of the last run: counts, the tracked subcarrier, the measured
// sampling-rate correction and the peak values; after an enhanced run also
// the lines of its receiver.
std::string CalibrationValuesText(const Program& program);

// What an enhanced receiver found, in the Values box's words (APT: the
// channels and the sample-rate error; fax: the tuning offset and the line
// period, or that no line start was found).
std::string ReceiverValuesText(const enhanced::ReceiverStatus& status);

// The sampling-rate correction the subcarrier lock found: the subcarrier
// period measured over the nominal one (the fs-Correction of the Values).
double FsCorrectionFound(const Program& program);

}  // namespace tolma::acquisition
