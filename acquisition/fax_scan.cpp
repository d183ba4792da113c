#include "acquisition/fax_scan.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "acquisition/wave_header.h"
#include "dsp/quadrature_discriminator.h"
#include "enhanced/fax/fax_receiver_limits.h"
#include "enhanced/fax/phasing_search.h"
#include "enhanced/fax/picture_period.h"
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
// The phasing search as the automatic fax receiver runs it.
using enhanced::fax::kDecimation;
using enhanced::fax::kFindEverySeconds;
using enhanced::fax::kPictureAfterSeconds;
constexpr double kHalfBandwidthHz = 700;

float Sample(const uint8_t* p, int bytes) {
  if (bytes == 1) return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
  const auto value = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  return static_cast<float>(value) / 32768.0f;
}

// Hands the recording's samples to `take` a piece at a time, from the start,
// for at most `seconds`, until it says it has seen enough; false when the
// file is no recording the file run takes.
bool ForEachPiece(const std::string& path, double seconds,
                  const std::function<bool(const float*, int)>& take) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::Read) != 0) return false;
  WaveHeader header{};
  if (file.Read(header.data(), header.size()) != static_cast<int64_t>(header.size()) ||
      !AcceptedWaveHeader(header))
    return false;
  const int bytes = HeaderBlockAlignment(header);
  std::vector<uint8_t> raw(static_cast<size_t>(kPieceSamples * bytes));
  std::array<float, kPieceSamples> samples{};
  const double pieces = seconds * config::kNominalSampleRate / kPieceSamples;
  for (int piece = 0; piece < pieces; ++piece) {
    const int64_t got = file.Read(raw.data(), raw.size());
    const int count = got > 0 ? static_cast<int>(got / bytes) : 0;
    if (count == 0) break;
    for (int i = 0; i < count; ++i)
      samples[static_cast<size_t>(i)] = Sample(&raw[static_cast<size_t>(i * bytes)], bytes);
    if (take(samples.data(), count)) break;
  }
  return true;
}

}  // namespace

std::optional<int> StartToneIoc(const std::string& path, const config::ParameterSet& parameters) {
  enhanced::fax::StartToneFinder finder;
  finder.Reset(parameters.blackHz, parameters.shiftHz, config::kNominalSampleRate);
  int run576 = 0, run288 = 0;
  std::optional<int> ioc;
  ForEachPiece(path, kScanSeconds, [&](const float* samples, int count) {
    const enhanced::fax::StartToneReading r = finder.Process(samples, count);
    run576 = r.start576 >= kPieceShare ? run576 + 1 : 0;
    run288 = r.start288 >= kPieceShare ? run288 + 1 : 0;
    if (run576 >= kPiecesToDecide) ioc = 576;
    if (run288 >= kPiecesToDecide) ioc = 288;
    return ioc.has_value();
  });
  return ioc;
}

bool HoldsFax(const std::string& path, const config::ParameterSet& parameters) {
  const double rate = config::kNominalSampleRate;
  const double shift = std::fabs(parameters.shiftHz) >= 10 ? parameters.shiftHz : 800;
  const double centre = parameters.blackHz + shift / 2;
  const bool fits = centre - kHalfBandwidthHz > 0 && centre + kHalfBandwidthHz < rate / 2;
  dsp::QuadratureDiscriminator discriminator(
      dsp::DesignQuadratureDiscriminator({.centreHz = fits ? centre : 1900,
                                          .halfBandwidthHz = kHalfBandwidthHz,
                                          .smoothingHz = kHalfBandwidthHz,
                                          .sampleRate = rate,
                                          .decimation = kDecimation}));
  enhanced::fax::PhasingSearch search;
  search.Reset(rate / kDecimation);
  const int64_t every = static_cast<int64_t>(kFindEverySeconds * rate / kDecimation);
  std::optional<enhanced::fax::PhasingFound> last;
  // A picture sent without phasing: its lines repeat one another.
  const double levelRate = rate / kDecimation;
  enhanced::fax::FaxLevels levels;
  levels.Reset(static_cast<int64_t>(std::ceil(kPictureAfterSeconds * levelRate)));
  const int64_t pictureEvery = static_cast<int64_t>(kPictureAfterSeconds * levelRate);
  bool found = false;
  ForEachPiece(path, std::numeric_limits<double>::infinity(), [&](const float* samples, int count) {
    float hz = 0;
    for (int i = 0; i < count; ++i) {
      if (!discriminator.Step(samples[i], hz)) continue;
      const float level = static_cast<float>((hz - parameters.blackHz) / shift);
      search.Step(level);
      levels.Push(enhanced::fax::LevelSums::Of(level, discriminator.Power()));
      if (levels.Count() % pictureEvery == 0) {
        found = found ||
                enhanced::fax::FindPicturePeriod(levels, static_cast<double>(levels.Oldest()),
                                                 static_cast<double>(levels.Count()), levelRate)
                    .has_value();
      }
      if (search.Count() % every != 0) continue;
      const std::optional<enhanced::fax::PhasingFound> now = search.Find();
      found = found || (now && last && enhanced::fax::SamePhasing(*last, *now));
      last = now;
    }
    return found;
  });
  return found;
}

}  // namespace tolma::acquisition
