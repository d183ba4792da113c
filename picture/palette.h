#pragma once

#include "picture/picture_kind.h"
#include "picture/picture_store.h"

namespace tolma::picture {

// Writes the run's colours into the colour table and the logical palette alike;
// entries beyond the colours used are left as they are.
void FillRunPalette(PictureStore& store, PictureKind kind, float colorAmp);

// One entry of the colour palette: brightness step i (0..27), colour j (0..7).
RgbQuad ColourEntry(int i, int j, float colorAmp);

}  // namespace tolma::picture
