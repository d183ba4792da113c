#include "platform/hamlib/hamlib_rig.h"

#include <chrono>
#include <thread>

#include <hamlib/rig.h>

#include <cmath>

#include "base/numeric.h"

namespace tolma::platform::hamlib {
namespace {

// A rig that does not answer holds the station up no longer than this.
constexpr const char* kTimeoutMs = "1500";
constexpr const char* kRetries = "1";

std::string Failed(const char* step, int code) {
  return std::string(step) + ": " + rigerror(code);
}

}  // namespace

std::unique_ptr<HamlibRig> HamlibRig::Create(int model, const std::string& port,
                                             std::string& error) {
  // Hamlib tells every step on stderr otherwise.
  rig_set_debug(RIG_DEBUG_NONE);
  RIG* rig = rig_init(static_cast<rig_model_t>(model));
  if (rig == nullptr) {
    error = "Hamlib has no rig model " + std::to_string(model) + " (rigctl --list shows them)";
    return nullptr;
  }
  const auto set = [rig](const char* name, const char* value) {
    return rig_set_conf(rig, rig_token_lookup(rig, name), value);
  };
  if (!port.empty()) {
    if (const int code = set("rig_pathname", port.c_str()); code != RIG_OK) {
      error = Failed(("rig port " + port).c_str(), code);
      rig_cleanup(rig);
      return nullptr;
    }
  }
  set("timeout", kTimeoutMs);
  set("retry", kRetries);
  return std::unique_ptr<HamlibRig>(new HamlibRig(rig, model));
}

HamlibRig::HamlibRig(s_rig* rig, int model) : rig_(rig), model_(model) {}

HamlibRig::~HamlibRig() {
  Close();
  rig_cleanup(rig_);
}

std::optional<std::string> HamlibRig::Open() {
  if (open_) return std::nullopt;
  int code = rig_open(rig_);
  // rigctld now and then resets a connection made just after another client
  // left; a second try a moment later is answered.
  if (code == -RIG_EIO) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    code = rig_open(rig_);
  }
  if (code != RIG_OK) return Failed("open", code);
  open_ = true;
  return std::nullopt;
}

void HamlibRig::Close() {
  if (open_) rig_close(rig_);
  open_ = false;
}

RigAnswer HamlibRig::TuneUsb(int64_t dialHz) {
  RigAnswer answer;
  if (auto error = Open()) {
    answer.error = *error;
    return answer;
  }
  int code = rig_set_mode(rig_, RIG_VFO_CURR, RIG_MODE_USB, RIG_PASSBAND_NOCHANGE);
  if (code == RIG_OK) code = rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(dialHz));
  freq_t read = 0;
  if (code == RIG_OK) code = rig_get_freq(rig_, RIG_VFO_CURR, &read);
  if (code != RIG_OK) {
    answer.error = Failed("tune", code);
    // Opened again at the next chart: the radio may have been switched off.
    Close();
    return answer;
  }
  answer.dialHz = TruncTo<int64_t>(std::round(read));
  return answer;
}

std::string HamlibRig::Name() const {
  const char* name = rig_->caps != nullptr ? rig_->caps->model_name : nullptr;
  return "Hamlib model " + std::to_string(model_) + (name ? std::string(" (") + name + ")" : "");
}

}  // namespace tolma::platform::hamlib
