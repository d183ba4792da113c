#pragma once

#include <string>

namespace tolma::platform::alsa {

// The sound cards' capture devices that ALSA lists; at least 1 when
// `deviceName` can be opened for capture (a plugin or server device on a
// machine without cards of its own). Without any, `openError` is ALSA's
// reason why `deviceName` could not be opened.
int CountCaptureDevices(const std::string& deviceName, int& openError);

}  // namespace tolma::platform::alsa
