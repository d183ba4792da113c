#pragma once

#include <string>

namespace tolma::platform::stream {

// What a stream device reads and how it hands the samples on.
struct StreamSettings {
  enum class Format {
    Wav,  // a 44-byte header, then samples
    Raw,  // samples only, as wide as the open asks
  };
  enum class Pacing {
    // Each buffer is delivered when its last sample would have arrived from a
    // sound card; audio that arrives while no buffer is queued is lost.
    RealTime,
    // The next buffer is filled only once the last full one is queued again:
    // nothing is lost and at most one buffer-full event waits.
    AsFastAsTaken,
  };
  enum class AtEnd {
    Stop,  // the last, partly filled buffer is padded with silence; then nothing
    // silence goes on for as long as the device runs, at a sound card's pace
    // also when the input was taken as fast as the program could
    Silence,
  };

  std::string path;  // "-" is standard input
  Format format = Format::Wav;
  Pacing pacing = Pacing::RealTime;
  AtEnd atEnd = AtEnd::Stop;
  // An input the caller opened and keeps open (a file whose header it read,
  // a FIFO, a pipe): read from where it stands, never opened again; path
  // then only names it. -1 for none.
  int descriptor = -1;
};

}  // namespace tolma::platform::stream
