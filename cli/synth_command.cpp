/*
 * RunSynth makes a test recording: it parses the request, loads an optional PGM picture into it,
 * synthesises an APT or WEFAX signal and writes the result as a WAV file. If a truth path is
 * given, the picture that the recording should decode to is written as a PGM as well. Helpers that
 * can fail print their own message and return an exit code, and the first nonzero code ends the
 * command.
 */
#include "cli/synth_command.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/synth_options.h"
#include "cli/usage_error.h"
#include "platform/file.h"
#include "platform/replacing_file.h"
#include "synth/pgm_file.h"
#include "synth/wave_writer.h"

namespace tolma::cli {
namespace {

int Fail(int code, const std::string& message) {
  std::cerr << "tolma-cli synth: " << message << "\n";
  return code;
}

// 0, or the errno of the failed step.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  platform::File file;
  if (const int error = file.Open(path, platform::File::Mode::Read)) return error;
  const int64_t size = file.Size();
  if (size < 0) return errno;
  bytes.resize(static_cast<size_t>(size));
  // A read that comes up short need not set errno; EIO then keeps the failure from looking like
  // success.
  if (file.Read(bytes.data(), bytes.size()) != size) return errno != 0 ? errno : EIO;
  return 0;
}

// Reads --picture into the options; the exit code of a failure, else 0.
int LoadPicture(SynthRequest& r) {
  std::vector<uint8_t> bytes;
  if (const int error = ReadWholeFile(r.picture, bytes))
    return Fail(kExitInput, "cannot read " + r.picture + ": " + std::strerror(error));
  synth::PgmDecodeResult decoded = synth::DecodePgm(bytes);
  // A file that cannot be read gives the input exit code, one that is no usable PGM the usage
  // code.
  if (!decoded.picture) return Fail(kExitUsage, r.picture + ": " + decoded.error);
  // The picture's height sets the number of lines only when --lines is absent, so the limit is
  // checked only then.
  if (!r.linesGiven) {
    if (decoded.picture->height > kSynthMaxLines)
      return Fail(kExitUsage, r.picture + " has more than " + std::to_string(kSynthMaxLines) +
                                  " lines: give --lines");
    r.common.lines = decoded.picture->height;
  }
  r.common.picture = std::move(decoded.picture);
  return 0;
}

synth::Recording Synthesise(const SynthRequest& r) {
  if (r.apt) {
    synth::AptOptions o = r.aptOptions;
    // Assigns only the SignalOptions base of o, leaving the fields that AptOptions adds as they
    // were parsed.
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
  // Looked for among all the words first, so --help works even beside a wrong mode or option.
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
  if (!r.picture.empty()) {
    if (const int code = LoadPicture(r)) return code;
  }

  const synth::Recording recording = Synthesise(r);
  // Encoded before any file is written, so a recording that is too long leaves no output behind.
  const auto wave = synth::EncodeWave(recording.samples, r.bits);
  if (!wave) return Fail(kExitUsage, "the recording is too long for a WAV file");
  if (const int code = WriteOutput(r.output, *wave)) return code;
  // Written last: if this fails, the WAV file is already in place, and the exit code still reports
  // the failure.
  if (!r.truth.empty()) return WriteOutput(r.truth, synth::EncodePgm(recording.truth));
  return 0;
}

}  // namespace tolma::cli
