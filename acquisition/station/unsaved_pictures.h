#pragma once

#include <cstddef>
#include <string>

#include "acquisition/program.h"

namespace tolma::acquisition {

// At most this many pictures wait for a disk with room again; a newer
// failure drops the oldest.
inline constexpr size_t kUnsavedPicturesKept = 3;

// Writes the run's picture as the BMP file `path`. 0, or the errno of the
// failure: the picture's bytes are then kept to be tried again.
int SaveStationBitmap(Program& program, const std::string& path);

// Tries every kept picture again and tells the station of each one written.
// With lastChance (the station ends) one that fails again is dropped and
// told; else it waits for the next try.
void RetryUnsavedPictures(Program& program, bool lastChance);

}  // namespace tolma::acquisition
