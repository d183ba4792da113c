#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tolma::platform {

// What a receiver said when it was tuned.
struct RigAnswer {
  std::optional<int64_t> dialHz;  // the dial as read back; none when it did not answer
  std::string error;              // why not, in the library's words
};

// A receiver that the station tunes before each chart.
class Rig {
 public:
  virtual ~Rig() = default;
  // Upper sideband and the dial at `dialHz`, then the dial read back.
  virtual RigAnswer TuneUsb(int64_t dialHz) = 0;
  // "Hamlib model 1 (Dummy)", for the log.
  virtual std::string Name() const = 0;
};

// "1", "2:localhost:4532", "3073:/dev/ttyUSB0": the Hamlib model, then the
// port after the first ':'. False when MODEL is not a whole number above 0.
bool ParseRigChoice(const std::string& text, int& model, std::string& port);

// A receiver through Hamlib (model 1 the dummy rig, 2 rigctld over the
// network, the others a radio on its port), from the module that holds
// Hamlib; none, with `error` set, when Hamlib knows no such model or the
// module cannot be loaded.
std::unique_ptr<Rig> MakeHamlibRig(int model, const std::string& port, std::string& error);

}  // namespace tolma::platform
