#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/station/chart_picture.h"

namespace tolma::acquisition {

// What began an automatic picture.
// Phasing: the enhanced fax station heard phasing without a start tone, or
// a new chart's phasing ended the picture before.
enum class PictureStart { Subcarrier, StartTone300, StartTone675, ActiveByHand, Phasing };

// Why it ended. The last three reject it: nothing of it is saved.
enum class PictureEnd {
  None,
  StopTone,
  NewChart,  // the phasing of another chart began
  SignalLost,
  PictureFull,
  InputEnded,  // a replayed recording ran out
  StandByByHand,
  Stop,
  InputFailed,      // the sound card stopped delivering
  NoSync,           // none within the confirmation time
  NoSyncBeforeEnd,  // it ended otherwise before any came
  TooFewLines
};

// What makes an automatic picture worth keeping, and where the station tells
// what it did.
struct StationRules {
  // Phasing or line sync must come within this much audio after the start.
  double confirmSeconds = 60;
  // A picture that ends with fewer lines is rejected.
  int32_t minimumLines = 50;
  // Rejected files go to rejected/ instead of being removed.
  bool keepRejected = false;
  // The station log, one JSON line a picture; empty for none.
  std::string logPath;
  // What the station listens to (a sound card, a recording), for the log.
  std::string input;
  // Where rejected files go with keepRejected, beside the current folder's
  // bmp/ and wav/.
  std::string rejectedFolder = "rejected";
  // The log's times are UTC (a station by a schedule) rather than local.
  bool utc = false;
};

// A file of a picture that could not be written, and the errno why.
struct OutputFailure {
  std::string path;
  int error = 0;
};

// A stand-by picture whose BMP file could not be written: kept in memory so
// that a disk with room again takes it later.
struct UnsavedPicture {
  std::string path;
  std::vector<uint8_t> bytes;
};

// A file a killed station left under its temporary name, as the next start
// dealt with it.
struct Leftover {
  // Finished and under its name; removed; or left as it was (a recording
  // whose name another file took: nothing overwrites either).
  enum class Outcome { Recovered, Removed, Left } outcome = Outcome::Removed;
  std::string path;  // the name it was meant to get
  std::string from;  // the temporary name it was found under
  std::string why;   // why it was not recovered
};

// The automatic picture running or just ended.
struct StationRecord {
  PictureStart start = PictureStart::Subcarrier;
  float startLevel = 0;  // the detector level that started it
  std::tm startTime{};
  // The input's first sample after the start block: where the picture's
  // audio begins.
  int64_t startSample = 0;
  int32_t blocks = 0;  // notifications decoded since the start
  PictureEnd end = PictureEnd::None;
  // ->Active was chosen while waiting: the next start is the user's.
  bool activeByHand = false;
  // The chart it is, when the station runs by a schedule.
  std::optional<ChartPicture> chart;
  // A new chart's phasing ended the picture: the next starts at once.
  bool phasingStart = false;
};

const char* StartText(PictureStart start);
// "stop tone", "signal lost", "picture full", ... and "rejected" for every rejection.
const char* EndText(PictureEnd end);
// The same for scripts: "stop-tone", "signal-lost", ..., "rejected-no-sync".
const char* EndName(PictureEnd end);
bool IsRejection(PictureEnd end);
// An end the signal decided: the picture must then have its minimum of lines.
// Stop and Stand-By are the user's end: once a picture followed the start,
// they keep what there is.
bool EndedBySignal(PictureEnd end);
// Why a rejected picture was rejected, in the user's words.
std::string RejectionText(PictureEnd end, const StationRules& rules, int32_t lines);

}  // namespace tolma::acquisition
