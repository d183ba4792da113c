#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// Save as (command 6): proposes a name, asks for the file and writes the
// picture's rows as a BMP file.
void SaveBitmapFile(Program& program);

// Load (command 7): asks for a BMP file and makes it the picture, or empties
// the picture when the file cannot be shown.
void LoadBitmapFile(Program& program);

}  // namespace tolma::acquisition
