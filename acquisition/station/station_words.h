#pragma once

#include <string>

#include "acquisition/program.h"
#include "acquisition/station/station_log.h"

namespace tolma::acquisition {

// What the station does, in plain words for the window's status bar (the
// title keeps the detector figures).

// While waiting for a start: what is listened for and the detector level,
// after the words of the last picture when there was one.
std::string WaitingWords(const Program& program);

// While an automatic picture runs: what is received and how far it came.
std::string ReceivingWords(const Program& program);

// A picture ended: what was saved (or why not, or why it was rejected),
// its lines and why it ended.
std::string EndWords(const StationEvent& event);

// "1 line", "224 lines".
std::string LinesWords(int lines);

// "fax 120/576" or "APT": the signal the parameters describe.
std::string SignalWords(const config::ParameterSet& p);

}  // namespace tolma::acquisition
