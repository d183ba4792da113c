#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/rig.h"

struct s_rig;

namespace tolma::platform::hamlib {

// A receiver through Hamlib: a model number (1 the dummy rig, 2 rigctld over
// the network, the others a radio on a serial port) and its port ("/dev/ttyUSB0",
// "localhost:4532"; empty for the model's default). The rig is opened when
// first tuned and again after it stopped answering, so a radio switched on
// late is found.
class HamlibRig : public Rig {
 public:
  // None, with `error` set, when Hamlib knows no such model.
  static std::unique_ptr<HamlibRig> Create(int model, const std::string& port, std::string& error);
  ~HamlibRig() override;
  HamlibRig(const HamlibRig&) = delete;
  HamlibRig& operator=(const HamlibRig&) = delete;

  RigAnswer TuneUsb(int64_t dialHz) override;
  std::string Name() const override;

 private:
  HamlibRig(s_rig* rig, int model);
  std::optional<std::string> Open();
  void Close();

  s_rig* rig_;
  int model_;
  bool open_ = false;
};

}  // namespace tolma::platform::hamlib
