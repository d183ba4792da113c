#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// The commands that start the runs fed by the sound card. Each opens the
// capture; the buffer-full events then drive the run.
void PictureAndWaveFile(Program& program);  // 21
void LivePicture(Program& program);         // 22
void LevelTest(Program& program);           // 23
void FmTuning(Program& program);            // 24
// What a stand-by run keeps of each picture it receives.
struct StandBySaves {
  bool bitmap = false;  // the picture, in bmp/
  bool wave = false;    // its recording, in wav/
};
// 63, 631, 632, 633: the saves of the variant, then stand-by.
void StartAtSubcarrier(Program& program, StandBySaves saves);
// 64, 641, 642, 643.
void StartAtStartTone(Program& program, StandBySaves saves);
// 65 and 66 steer a stand-by run by hand.
void ForceActive(Program& program);
void ForceStandBy(Program& program);

}  // namespace tolma::acquisition
