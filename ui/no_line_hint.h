#pragma once

#include <string>
#include <string_view>

namespace tolma::ui {

// What a file run that decoded no line says, and what to try instead.
std::string NoLineText(std::string_view waveFileName);

}  // namespace tolma::ui
