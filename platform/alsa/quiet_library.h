#pragma once

namespace tolma::platform::alsa {

// ALSA prints its own complaints on stderr, half a line of its source each;
// the program tells the user what failed itself. Safe to call many times.
void QuietLibraryMessages();

}  // namespace tolma::platform::alsa
