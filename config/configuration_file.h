#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/parameter_set.h"

namespace tolma::config {

// Only this much of tolma.dat is read; the rest of the file is ignored.
inline constexpr size_t kConfigurationTextLimit = 8192;
inline constexpr size_t kWindowTitleLength = 80;

// What reading tolma.dat yields.
struct Configuration {
  std::string windowTitle = "Tolma Wettersatelliten-Dekodierung";  // at most 80 characters
  StartupSettings settings;
  int16_t audio16Bit = 0;
  uint16_t bytesPerSample = 1;
  PresetTable presets{};
};

// Reads the first 8192 bytes of a tolma.dat text: the start line, the title,
// the display line, the stand-by line and up to twelve presets of ten lines,
// each line CR LF terminated. Reading stops where the text ends; whatever it
// does not reach keeps the value it has in `start`. Any bytes are safe.
Configuration ParseConfiguration(std::string_view text, Configuration start = {});

// A negative first number asks for the first-start actions.
bool IsFirstStart(const Configuration& c);

}  // namespace tolma::config
