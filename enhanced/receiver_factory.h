#pragma once

#include <memory>

#include "config/parameter_set.h"
#include "enhanced/receiver.h"

namespace tolma::enhanced {

// The enhanced receiver for the signal the parameters describe: fax in FM
// (fmMode), APT otherwise.
std::unique_ptr<Receiver> MakeReceiver(const config::ParameterSet& parameters);

}  // namespace tolma::enhanced
