/*
 * Gives ALSA, once per process, an error handler with an empty body, so the library's messages go
 * nowhere.
 */
#include "platform/alsa/quiet_library.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace tolma::platform::alsa {
namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(&Silent); });
}

}  // namespace tolma::platform::alsa
