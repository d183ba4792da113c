#pragma once

#include <string>
#include <string_view>

namespace tolma::ui {

// What a file run that decoded no line says, and what to try instead; the
// replay command it gives starts in `folder`, where the run's tolma.dat is.
// Enhanced Decoding is offered only when it was not what decoded.
std::string NoLineText(std::string_view waveFileName, std::string_view folder, bool enhanced);

}  // namespace tolma::ui
