/*
 * Picks the receiver from fmMode alone: any nonzero value gives the fax receiver, zero the APT
 * one.
 */
#include "enhanced/receiver_factory.h"

#include "enhanced/apt/apt_receiver.h"
#include "enhanced/fax/fax_receiver.h"

namespace tolma::enhanced {

std::unique_ptr<Receiver> MakeReceiver(const config::ParameterSet& parameters) {
  if (parameters.fmMode != 0) return std::make_unique<fax::FaxReceiver>();
  return std::make_unique<apt::AptReceiver>();
}

}  // namespace tolma::enhanced
