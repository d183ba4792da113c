#pragma once

#include <string>

#include "acquisition/program.h"

namespace tolma::acquisition {

// Tells the station log and stationEvent one line of what the station did. A
// log that cannot be written is told in the title and makes the station's
// end a failure; the station goes on.
void TellStation(Program& program, const std::string& line);

}  // namespace tolma::acquisition
