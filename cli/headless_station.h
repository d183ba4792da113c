#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/capture.h"
#include "acquisition/program.h"
#include "cli/parameter_changes.h"
#include "cli/standby_input.h"
#include "cli/standby_options.h"
#include "platform/buffer_full_events.h"
#include "platform/headless/headless_window.h"
#include "platform/wave_input.h"

namespace tolma::cli {

// The parameters, from tolma.dat and the changes; an exit code when refused.
// `command` ("standby") starts its lines.
std::optional<int> LoadStationParameters(const StandByOptions& options, const char* command,
                                         Parameters& parameters);

// Opens a WAV --input once and reads its header; an exit code when refused.
std::optional<int> OpenStationInput(const StandByOptions& options, StandByInput& input,
                                    Parameters& parameters);

// A station without a window: the program, its device and the event queue
// that carries the device's buffers to it. tolma-cli standby and station run
// on it.
class HeadlessStation {
 public:
  HeadlessStation(const StandByOptions& options, const Parameters& parameters,
                  const StandByInput& input);

  acquisition::Program& Program() { return program_; }
  // The buffers taken from the device so far: a replay's clock.
  const uint64_t& BuffersTaken() const { return buffersTaken_; }
  // Runs after every buffer the program took.
  std::function<void()> afterBuffer = [] {};

  // Arms the station; false, once one line said why, when it cannot start.
  bool Start();
  // Runs until the input ends or a signal stops it; the exit code.
  int Run();

 private:
  void StartMessagesLine() const;

  const StandByOptions& options_;
  platform::headless::HeadlessWindow window_;
  acquisition::Program program_;
  std::unique_ptr<platform::WaveInput> device_;
  uint64_t buffersTaken_ = 0;
  platform::BufferFullEvents events_{[this](platform::WaveBuffer& buffer) {
    ++buffersTaken_;
    acquisition::OnBufferFull(program_, buffer);
    if (program_.run.status.runMode != 0) afterBuffer();
  }};
  // What the start says is held back: when it fails, one line tells why.
  bool starting_ = true;
  std::vector<std::string> startMessages_;
};

}  // namespace tolma::cli
