#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// The end of an automatic picture, once FinishPicture has run: saves it and
// its recording, or, when rejected (no sync in time, too few lines), removes
// them or moves them to rejected/; then shows why it ended in the title and
// tells the station log and stationEvent.
void KeepOrReject(Program& program);

// Phasing or line sync came, or lines were placed: a picture follows the
// start, whichever decoder runs.
bool PictureFollows(const Program& program);

}  // namespace tolma::acquisition
