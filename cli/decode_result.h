#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/signal_found.h"

namespace tolma::cli {

// How the decode of one input ended; its exit code follows from it.
enum class DecodeEnd {
  EndOfRecording,     // the picture holds the whole recording
  PictureFull,        // written, but the block filled before the recording ended
  NoPicture,          // no line sync: nothing written
  ParametersRefused,  // the parameters cannot make a picture
  InputRefused,       // unreadable, or not a recording the decoder takes
  OutputFailed,       // the picture, the PNG or the trace could not be written
  OutputsRefused,     // two outputs are one file, or one is an input: nothing done
};

// What the decode of one input did, for scripts (--json) and the exit code.
struct DecodeResult {
  std::string input;
  std::vector<std::string> outputs;  // the files written, in the order written
  int lines = 0;                     // picture lines decoded
  // The sample of the input at which the first line sync was found.
  std::optional<int64_t> firstSyncSample;
  // The sample clock's error the subcarrier lock found: (the line period
  // measured / nominal - 1) x 1e6; none when nothing was locked.
  std::optional<double> clockErrorPpm;
  // The fax mode the automatic receiver found.
  std::optional<acquisition::FaxModeFound> fax;
  std::optional<std::string> values;  // the Values text, asked for with --values
  // With --tle: [lat, lon] below the satellite at the first and last line,
  // and the first line's west and east end, then the last line's.
  std::optional<std::vector<std::array<double, 2>>> track;
  std::optional<std::vector<std::array<double, 2>>> corners;
  // With --tle: how far the minute markers moved the line times (seconds);
  // none when they did not.
  std::optional<double> timeShiftSeconds;
  DecodeEnd end = DecodeEnd::EndOfRecording;
};

int ExitCodeOf(DecodeEnd end);

// The result as one JSON object on one line, with its exit code.
std::string DecodeResultJson(const DecodeResult& r);

}  // namespace tolma::cli
