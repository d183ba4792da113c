#include "platform/alsa/open_error.h"

#include <cerrno>

#include "platform/wave_input.h"

namespace tolma::platform::alsa {

int WaveInResultOfOpenError(int alsaError) {
  switch (-alsaError) {
    case ENOENT:  // no such PCM in the configuration, or no device file
    case ENODEV:
    case ENXIO:
      return kWaveInBadDeviceId;
    case EBUSY:
    case EAGAIN:
      return kWaveInAllocated;
    case ENOMEM:
      return kWaveInNoMemory;
    default:  // the sound system cannot serve the device at all
      return kWaveInNoDriver;
  }
}

}  // namespace tolma::platform::alsa
