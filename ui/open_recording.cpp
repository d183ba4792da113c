/*
 * Makes a chosen recording the input of the next file run. OpenRecording looks at the header to
 * decide between reading the file directly and converting it in memory, and CheckWaveInput then
 * settles whether the input is ready. Opened builds the status text from that result, so it has to
 * come after the check.
 */
#include "ui/open_recording.h"

#include <cstdio>
#include <optional>

#include "acquisition/wave_file.h"
#include "acquisition/wave_header.h"
#include "config/parameter_set.h"
#include "platform/file.h"

namespace tolma::ui {
namespace {

// None when the file has no whole header to read: the check says why.
std::optional<acquisition::WaveHeader> HeaderOf(const std::string& path) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::Read) != 0) return std::nullopt;
  acquisition::WaveHeader header{};
  if (file.Read(header.data(), header.size()) != static_cast<int64_t>(header.size()))
    return std::nullopt;
  return header;
}

std::string Duration(int32_t samples) {
  // The fraction of a second is dropped and minutes are not split into hours: 3725.9 seconds show
  // as 62:05.
  const int seconds = static_cast<int>(samples / config::kNominalSampleRate);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string Opened(const acquisition::Program& program, const std::string& how) {
  const acquisition::RunState& run = program.run;
  // An input that the check refused gives an empty text.
  if (run.waveInputReady == 0) return {};
  return run.status.waveFileName + ": " + Duration(run.waveSampleCount) + " " + how +
         " \xE2\x80\x94 File \xE2\x96\xB8 Start Processing decodes it";
}

}  // namespace

std::string OpenRecording(acquisition::Program& program, conversion::InMemoryWave& converted,
                          const std::string& path) {
  acquisition::RunState& run = program.run;
  // Forgets the path of an earlier conversion, so that a file read directly or refused does not
  // leave it in use.
  run.waveInputPath.clear();
  run.status.waveFileName = path;
  const std::optional<acquisition::WaveHeader> header = HeaderOf(path);
  if (!header || acquisition::AcceptedWaveHeader(*header)) {
    acquisition::CheckWaveInput(program);
    return Opened(program, "at 11025 Hz");
  }
  const conversion::ConversionResult r = converted.Convert(path, {});
  if (r.failure != conversion::ConversionFailure::None) {
    acquisition::CheckWaveInput(program);  // refuses it with the program's own message
    return path + ": " + r.message;
  }
  // Set before the check, so that it runs with the converted sound in place; waveFileName keeps
  // the name the user chose, which the status text shows.
  run.waveInputPath = converted.Path();
  acquisition::CheckWaveInput(program);
  char channel[32] = "";
  if (r.inputChannels > 1)
    std::snprintf(channel, sizeof channel, " (channel 1 of %d)", r.inputChannels);
  char how[128];
  std::snprintf(how, sizeof how, "%s %d Hz%s to 11025 Hz mono in memory",
                r.resampled ? "resampled from" : "converted at", r.inputRate, channel);
  return Opened(program, how);
}

}  // namespace tolma::ui
