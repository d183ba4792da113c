#include "platform/alsa/capture_device_count.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace tolma::platform::alsa {
namespace {

// A hint's field as text; ALSA hands it over in memory we must free.
std::string HintField(const void* hint, const char* field) {
  char* value = snd_device_name_get_hint(hint, field);
  if (value == nullptr) return {};
  std::string text(value);
  std::free(value);
  return text;
}

// Each card's device is listed under several names (hw, plughw, sysdefault,
// dsnoop...); the hw one stands for the device itself.
int CountHardwareCaptureDevices() {
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) < 0) return 0;
  int count = 0;
  for (void** hint = hints; *hint != nullptr; ++hint) {
    const std::string name = HintField(*hint, "NAME");
    const std::string direction = HintField(*hint, "IOID");  // empty: both directions
    if (std::string_view(name).starts_with("hw:") && (direction.empty() || direction == "Input")) {
      ++count;
    }
  }
  snd_device_name_free_hint(hints);
  return count;
}

// A busy device is there all the same; opening it later says it is busy.
// 0, or ALSA's error.
int OpenForCapture(const std::string& deviceName) {
  snd_pcm_t* pcm = nullptr;
  const int result =
      snd_pcm_open(&pcm, deviceName.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
  if (result < 0) return result == -EBUSY ? 0 : result;
  snd_pcm_close(pcm);
  return 0;
}

}  // namespace

int CountCaptureDevices(const std::string& deviceName, int& openError) {
  openError = 0;
  const int count = CountHardwareCaptureDevices();
  if (count > 0) return count;
  openError = OpenForCapture(deviceName);
  return openError == 0 ? 1 : 0;
}

}  // namespace tolma::platform::alsa
