#include "acquisition/start_tone_scan.h"

#include <array>
#include <cstdint>
#include <vector>

#include "acquisition/wave_header.h"
#include "enhanced/fax/start_tone_finder.h"
#include "platform/file.h"

namespace tolma::acquisition {
namespace {

// Where a broadcast's start tone may lie: it comes within the first minutes
// of a recording that was started for it.
constexpr double kScanSeconds = 180;
// Pieces of a third of a second; this many in a row, most of each showing
// one tone, decide.
constexpr int kPieceSamples = 4096;
constexpr int kPiecesToDecide = 4;
constexpr double kPieceShare = 0.6;

float Sample(const uint8_t* p, int bytes) {
  if (bytes == 1) return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
  const auto value = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  return static_cast<float>(value) / 32768.0f;
}

}  // namespace

std::optional<int> StartToneIoc(const std::string& path, const config::ParameterSet& parameters) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::Read) != 0) return std::nullopt;
  WaveHeader header{};
  if (file.Read(header.data(), header.size()) != static_cast<int64_t>(header.size()) ||
      !AcceptedWaveHeader(header))
    return std::nullopt;
  const int bytes = HeaderBlockAlignment(header);
  enhanced::fax::StartToneFinder finder;
  finder.Reset(parameters.blackHz, parameters.shiftHz, config::kNominalSampleRate);
  std::vector<uint8_t> raw(static_cast<size_t>(kPieceSamples * bytes));
  std::array<float, kPieceSamples> samples{};
  int run576 = 0, run288 = 0;
  const int pieces = static_cast<int>(kScanSeconds * config::kNominalSampleRate / kPieceSamples);
  for (int piece = 0; piece < pieces; ++piece) {
    const int64_t got = file.Read(raw.data(), raw.size());
    const int count = got > 0 ? static_cast<int>(got / bytes) : 0;
    if (count == 0) break;
    for (int i = 0; i < count; ++i)
      samples[static_cast<size_t>(i)] = Sample(&raw[static_cast<size_t>(i * bytes)], bytes);
    const enhanced::fax::StartToneReading r = finder.Process(samples.data(), count);
    run576 = r.start576 >= kPieceShare ? run576 + 1 : 0;
    run288 = r.start288 >= kPieceShare ? run288 + 1 : 0;
    if (run576 >= kPiecesToDecide) return 576;
    if (run288 >= kPiecesToDecide) return 288;
  }
  return std::nullopt;
}

}  // namespace tolma::acquisition
