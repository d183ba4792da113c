#pragma once

#include <cstdint>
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

}  // namespace tolma::platform
