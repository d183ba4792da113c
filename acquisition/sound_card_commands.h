#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// The commands that start the runs fed by the sound card. Each opens the
// capture; the buffer-full events then drive the run.
void PictureAndWaveFile(Program& program);  // 21
void LivePicture(Program& program);         // 22
void LevelTest(Program& program);           // 23
void FmTuning(Program& program);            // 24
// 63, 631, 632, 633: the save flags of the variant, then stand-by.
void StartAtSubcarrier(Program& program, bool saveBitmap, bool saveWave);
// 64, 641, 642, 643.
void StartAtStartTone(Program& program, bool saveBitmap, bool saveWave);
// 65 and 66 steer a stand-by run by hand.
void ForceActive(Program& program);
void ForceStandBy(Program& program);

}  // namespace tolma::acquisition
