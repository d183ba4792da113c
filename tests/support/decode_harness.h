#pragma once

#include <memory>
#include <string>
#include <vector>

#include "acquisition/program.h"
#include "platform/headless/headless_window.h"

namespace tolma::test {

// A freshly started program with a headless window, as tolma-cli makes one.
struct Harness {
  explicit Harness(const config::StartupSettings& settings = {})
      : program(std::make_unique<acquisition::Program>(window, settings)) {}
  platform::headless::HeadlessWindow window;
  std::unique_ptr<acquisition::Program> program;
};

// Selects the file and runs Start Processing on it.
void DecodeFile(acquisition::Program& program, const std::string& path);

// The BMP bytes Save as would write for the current picture.
std::vector<uint8_t> SavedBitmap(acquisition::Program& program);

std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace tolma::test
