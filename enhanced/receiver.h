#pragma once

#include <array>
#include <cstdint>

#include "config/parameter_set.h"

namespace tolma::enhanced {

// One picture line as a receiver has placed it: `count` levels spread evenly
// over exactly one line period, starting at the line's own start (APT: the
// first cycle of sync A; fax: the start of line that the phasing marks).
// 0 is black and 1 is white; noise may carry a level past either end.
struct PlacedLine {
  const float* levels = nullptr;
  int32_t count = 0;
  int64_t startSample = 0;  // input sample at which the line starts
  double start = 0;         // the same to a fraction of a sample: sample n is at time n
};

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Line(const PlacedLine& line) = 0;
};

enum class ReceivedSignal { Apt, Fax };

// What a receiver knows of the signal so far, for titles, the Values text
// and the station log; the receivers hold no words of their own.
struct ReceiverStatus {
  ReceivedSignal signal = ReceivedSignal::Apt;
  bool synced = false;           // at least one line has been placed
  int64_t firstSyncSample = -1;  // start of the first placed line
  double lineSamples = 0;        // the line period measured, in input samples
  double clockErrorPpm = 0;      // (measured / nominal line period - 1) x 1e6
  float signalLevel = 0;         // the receiver's own signal-to-noise figure, dB
  // APT: the telemetry's channel id (1..6) of channels A and B, 0 until read.
  std::array<int, 2> channelIds{};
  // Fax: how far the tones lie above where the parameters put them, Hz.
  double tuningOffsetHz = 0;
  // Fax: the mode, from the transmission itself in the automatic mode
  // (modeFound), else as the parameters give it; 0 where nothing did.
  bool modeFound = false;
  bool modeFromPicture = false;  // found without phasing, from the picture's own lines
  double lpm = 0;
  int ioc = 0;
  int polarity = 0;        // of the phasing: +1 a black pulse on white ("bk-wh"), -1 white on black
  double deviationHz = 0;  // half the distance from black to white
  bool newChart = false;   // a new phasing ended the chart; the next one follows
  bool stopped = false;    // the stop tone ended the picture
};

// What the user asks of an enhanced run beyond the parameter record.
struct ReceiverOptions {
  // APT: map each channel's wedge 8 to white and wedge 9 to black.
  bool normalise = false;
  // Fax: the rate, IOC, polarity, line start, deviation and tuning come from
  // the transmission, whatever the parameters say, and picture lines are
  // not expected to carry a mark.
  bool automatic = false;
};

// An enhanced receiver: raw samples in (full scale -1..1, at the nominal
// 11025 Hz; it measures the clock error itself), placed lines out. It reads
// the parameters that have a meaning for it at Reset and allocates nothing
// in Process.
class Receiver {
 public:
  virtual ~Receiver() = default;
  // Starts a new picture.
  virtual void Reset(const config::ParameterSet& parameters, const ReceiverOptions& options) = 0;
  virtual void Process(const float* samples, int32_t count, LineSink& sink) = 0;
  // The end of the recording: lines that wait for more signal are placed now.
  virtual void Flush(LineSink& sink) = 0;
  virtual ReceiverStatus Status() const = 0;
};

}  // namespace tolma::enhanced
