/*
 * Splits a rig choice into model and port, and makes the rig through an entry point looked up in a
 * separately loaded module. Failures come back as false or a null pointer, the latter with a text
 * in error.
 */
#include "platform/rig.h"

#include <charconv>

#include "platform/program_module.h"

extern "C" {
// The Hamlib module's entry: a rig made with new, or null with why.
using TolmaHamlibRig = tolma::platform::Rig* (*)(int model, const char* port, char* why,
                                                 size_t whySize);
}

namespace tolma::platform {

bool ParseRigChoice(const std::string& text, int& model, std::string& port) {
  const size_t colon = text.find(':');
  // Only the first colon splits: "2:localhost:4532" gives model 2 and port "localhost:4532".
  // Without a colon, npos takes the whole text as the number.
  const std::string number = text.substr(0, colon);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), model);
  // Trailing characters such as in "2x" are refused. The model may already be overwritten by then,
  // while port is still untouched.
  if (error != std::errc() || end != number.data() + number.size() || model <= 0) return false;
  port = colon == std::string::npos ? "" : text.substr(colon + 1);
  return true;
}

std::unique_ptr<Rig> MakeHamlibRig(int model, const std::string& port, std::string& error) {
  const auto make = reinterpret_cast<TolmaHamlibRig>(
      ProgramModuleEntry("tolma-hamlib.so", "tolma_hamlib_rig", error));
  if (make == nullptr) {
    error = "the rig control module (Hamlib): " + error;
    return nullptr;
  }
  char why[512] = "";
  std::unique_ptr<Rig> rig(make(model, port.c_str(), why, sizeof why));
  // The module reports through a plain character buffer, which is copied into error before it goes
  // out of scope.
  if (!rig) error = why;
  return rig;
}

}  // namespace tolma::platform
