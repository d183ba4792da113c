#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// What a station that was killed left in wav/, bmp/ and rejected/ under
// temporary names, found by the start of the next one: a recording is
// finished with what was written (its header mended) and takes its name; a
// picture, half written, is removed. Each is told to the station (the log,
// stationEvent and the title). A file of a program that still runs (another
// station in the same folders) is left alone.
void FinishLeftovers(Program& program);

}  // namespace tolma::acquisition
