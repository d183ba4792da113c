#pragma once

#include "synth/grey_picture.h"

namespace tolma::synth {

// How a station sends its phasing lines. Wmo: black with a white pulse over
// the last twentieth, so the line starts where the pulse falls to black, as
// real stations send. Bw: white with a black pulse over the first twentieth.
enum class WefaxPhasing { Wmo, Bw };

// What opens each picture line. None: nothing, the picture fills the line, as
// real stations send. Bw: black for a twentieth of the line, then white for a
// fortieth, so the line start shows as a black-to-white step at 5%.
enum class WefaxLineMark { None, Bw };

// Columns of a fax line: the index of cooperation times pi, 1810 at IOC 576
// and 905 at IOC 288.
int WefaxLineWidth(int ioc);

int WefaxMarkBlackColumns(int lineWidth);
// Columns the mark takes: 0 without one.
int WefaxMarkColumns(int lineWidth, WefaxLineMark mark);

GreyPicture WefaxPhasingLine(int lineWidth, WefaxPhasing phasing);

// The picture lines: the mark, then content, which is lineWidth minus
// WefaxMarkColumns wide.
GreyPicture BuildWefaxFrame(const GreyPicture& content, int lineWidth, WefaxLineMark mark);

}  // namespace tolma::synth
