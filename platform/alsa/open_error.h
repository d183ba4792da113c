#pragma once

namespace tolma::platform::alsa {

// The wave-input code that the program reports for a failed open of an ALSA
// capture device; `alsaError` is the negative errno that ALSA returned.
int WaveInResultOfOpenError(int alsaError);

}  // namespace tolma::platform::alsa
