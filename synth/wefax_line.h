#pragma once

#include "synth/grey_picture.h"

namespace tolma::synth {

// Columns of a fax line: the index of cooperation times pi, 1810 at IOC 576
// and 905 at IOC 288.
int WefaxLineWidth(int ioc);

// Every line opens with the same mark: black for a twentieth of the line, then
// white for a fortieth, so the line start shows as a black-to-white step at 5%.
int WefaxMarkBlackColumns(int lineWidth);
int WefaxMarkColumns(int lineWidth);

// A phasing line: white with the black opening pulse.
GreyPicture WefaxPhasingLine(int lineWidth);

// The picture lines: the mark, then content, which is lineWidth minus
// WefaxMarkColumns wide.
GreyPicture BuildWefaxFrame(const GreyPicture& content, int lineWidth);

}  // namespace tolma::synth
