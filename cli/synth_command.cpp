/*
 * Makes a synthetic APT or weather fax recording, writes it as WAV and, on request, writes the
 * true picture to a second file as PGM. RunSynth parses the words into one SynthRequest, to which
 * DrawPass or LoadPicture adds a picture when one is asked for. Synthesise then joins the common
 * options with those of the mode, and the result is encoded and written. The steps return an exit
 * code, where 0 means go on.
 */
#include "cli/synth_command.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/synth_options.h"
#include "cli/usage_error.h"
#include "geo/apt_scan.h"
#include "geo/land_and_sea.h"
#include "geo/tle_file.h"
#include "geo/utc_time.h"
#include "geo/world_map.h"
#include "platform/file.h"
#include "platform/replacing_file.h"
#include "synth/pgm_file.h"
#include "synth/wave_writer.h"

namespace tolma::cli {
namespace {

// The brightness of land and sea in a drawn pass.
constexpr uint8_t kLand = 200;
constexpr uint8_t kSea = 40;

int Fail(int code, const std::string& message) {
  std::cerr << "tolma-cli synth: " << message << "\n";
  return code;
}

// 0, or the errno of the failed step.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  platform::File file;
  if (const int error = file.Open(path, platform::File::Mode::Read)) return error;
  // The buffer is sized from the file's length before reading, so the input has to be a file that
  // can tell its size.
  const int64_t size = file.Size();
  if (size < 0) return errno;
  bytes.resize(static_cast<size_t>(size));
  // A short read need not set errno, hence EIO: returning 0 here would tell the caller that the
  // whole file was read.
  if (file.Read(bytes.data(), bytes.size()) != size) return errno != 0 ? errno : EIO;
  return 0;
}

// Reads --picture into the options; the exit code of a failure, else 0.
int LoadPicture(SynthRequest& r) {
  std::vector<uint8_t> bytes;
  if (const int error = ReadWholeFile(r.picture, bytes))
    return Fail(kExitInput, "cannot read " + r.picture + ": " + std::strerror(error));
  synth::PgmDecodeResult decoded = synth::DecodePgm(bytes);
  if (!decoded.picture) return Fail(kExitUsage, r.picture + ": " + decoded.error);
  // A given --lines wins over the picture's height. The limit is checked here only when the height
  // becomes the line count.
  if (!r.linesGiven) {
    if (decoded.picture->height > kSynthMaxLines)
      return Fail(kExitUsage, r.picture + " has more than " + std::to_string(kSynthMaxLines) +
                                  " lines: give --lines");
    r.common.lines = decoded.picture->height;
  }
  r.common.picture = std::move(decoded.picture);
  return 0;
}

// Draws the pass --tle and --start ask for as the picture; the exit code of
// a failure, else 0.
int DrawPass(SynthRequest& r) {
  if (!r.picture.empty()) return Fail(kExitUsage, "--tle draws the picture: leave out --picture");
  const auto start = geo::ParseUtc(r.start);
  if (!start) return Fail(kExitUsage, "--tle needs --start UTC, as 2016-11-20T10:15:30Z");
  std::vector<uint8_t> bytes;
  if (const int error = ReadWholeFile(r.tle, bytes))
    return Fail(kExitInput, "cannot read " + r.tle + ": " + std::strerror(error));
  const geo::TleFile file = geo::ReadTleText(std::string(bytes.begin(), bytes.end()));
  if (!file.error.empty()) return Fail(kExitInput, r.tle + ": " + file.error);
  // A file with a single set needs no --satellite. A name that was given is looked up even then,
  // and the lookup also decides when there are several sets.
  const geo::OrbitalElements* set = r.satellite.empty() && file.sets.size() == 1
                                        ? &file.sets.front()
                                        : geo::FindSatellite(file, r.satellite);
  if (set == nullptr) return Fail(kExitInput, r.tle + ": name one satellite with --satellite");
  const geo::Sgp4Design design = geo::DesignSgp4(*set);
  if (!design.model) return Fail(kExitInput, r.tle + ": " + design.error);
  std::error_code ec;
  // The map is found from the running program's own path. With ec, a failed read_symlink gives an
  // empty path and does not throw; map.error is what decides below.
  const auto mapFile = geo::WorldMapFileFor(std::filesystem::read_symlink("/proc/self/exe", ec));
  const geo::WorldMap map = geo::ReadWorldMap(mapFile);
  if (!map.error.empty()) return Fail(kExitInput, "no map to draw: " + map.error);
  synth::GreyPicture picture;
  picture.width = geo::kAptImageWords;
  picture.height = r.common.lines;
  // Drawn from the start plus the lead, the same moment from which the minute markers are counted
  // below.
  picture.pixels = geo::LandAndSeaImage(*design.model, *start + r.common.leadSeconds,
                                        r.common.lines, map, kLand, kSea);
  r.common.picture = std::move(picture);
  // The spacecraft's minute markers fall on whole UTC minutes.
  const double intoMinute = std::fmod(*start + r.common.leadSeconds, 60.0);
  r.aptOptions.linesIntoMinute = static_cast<int>(std::lround(intoMinute * 2)) % 120;
  return 0;
}

// Both option types have SignalOptions as their base. Assigning through the cast replaces only
// that part of the copy, so the mode's own fields stay and r is left unchanged.
synth::Recording Synthesise(const SynthRequest& r) {
  if (r.apt) {
    synth::AptOptions o = r.aptOptions;
    static_cast<synth::SignalOptions&>(o) = r.common;
    return synth::SynthesiseApt(o);
  }
  synth::WefaxOptions o = r.wefaxOptions;
  static_cast<synth::SignalOptions&>(o) = r.common;
  return synth::SynthesiseWefax(o);
}

int WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (const int error = platform::WriteWholeFile(path, bytes))
    return Fail(kExitOutput, "cannot write " + path + ": " + std::strerror(error));
  return 0;
}

}  // namespace

int RunSynth(int argc, char** argv) {
  // Help is looked for ahead of everything else, so it works without a mode and next to options
  // that would be refused.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      PrintSynthHelp();
      return 0;
    }
  }
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode != "apt" && mode != "wefax") return UsageError("synth", "say apt or wefax");

  SynthRequest r;
  r.apt = mode == "apt";
  if (const std::string error = ParseSynthOptions(argc, argv, r); !error.empty())
    return UsageError("synth", error);
  // The TLE is tried first so that DrawPass can refuse a --picture given along with it.
  if (!r.tle.empty()) {
    if (const int code = DrawPass(r)) return code;
  } else if (!r.picture.empty()) {
    if (const int code = LoadPicture(r)) return code;
  }

  const synth::Recording recording = Synthesise(r);
  // Encoded in full before any file is written, so a recording too long for WAV leaves the output
  // path untouched.
  const auto wave = synth::EncodeWave(recording.samples, r.bits);
  if (!wave) return Fail(kExitUsage, "the recording is too long for a WAV file");
  // The recording goes first. If the truth picture then fails, the WAV stays and the exit code
  // tells of the output error.
  if (const int code = WriteOutput(r.output, *wave)) return code;
  if (!r.truth.empty()) return WriteOutput(r.truth, synth::EncodePgm(recording.truth));
  return 0;
}

}  // namespace tolma::cli
