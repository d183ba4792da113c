// The rig control module: Hamlib and the libraries it brings, loaded only
// by a station that tunes a receiver.
#include <cstdio>

#include "platform/hamlib/hamlib_rig.h"

extern "C" __attribute__((visibility("default"))) tolma::platform::Rig* tolma_hamlib_rig(
    int model, const char* port, char* why, size_t whySize) {
  std::string error;
  auto rig = tolma::platform::hamlib::HamlibRig::Create(model, port, error);
  if (!rig && whySize > 0) std::snprintf(why, whySize, "%s", error.c_str());
  return rig.release();
}
