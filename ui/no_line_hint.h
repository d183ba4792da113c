#pragma once

#include <string>
#include <string_view>

namespace tolma::ui {

// What a file run that decoded no line says, and what to try instead; the
// replay command it gives starts in `folder`, where the run's tolma.dat is.
std::string NoLineText(std::string_view waveFileName, std::string_view folder);

}  // namespace tolma::ui
