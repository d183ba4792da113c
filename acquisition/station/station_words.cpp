/*
 * Builds the status sentences from the program's state while it waits or receives, and from the
 * StationEvent once a picture has ended. The bytes \xE2\x80\x94 are a dash in UTF-8; the space
 * after them also ends the hex escape.
 */
#include "acquisition/station/station_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "acquisition/station/station_record.h"

namespace tolma::acquisition {
std::string LinesWords(int lines) {
  return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

std::string SignalWords(const config::ParameterSet& p) {
  if (p.fmMode == 0) return "APT";
  const long rpm = std::lround(config::RpmFromLineLength(p.lineLength));
  // The index of cooperation is the line's pixels over pi: 1810 pixels give 576.14, shown as 576.
  const long ioc = std::lround(p.pixelsPerLine / std::numbers::pi);
  return "fax " + std::to_string(rpm) + "/" + std::to_string(ioc);
}

std::string WaitingWords(const Program& program) {
  const engine::StandByState& sb = program.run.status.standBy;
  const bool startTone = program.run.status.Has(engine::RunStartTone);
  // Two detectors listen for start tones, so the stronger level is shown; a subcarrier uses only
  // the first.
  const double level = startTone ? std::max(sb.detectLevel1, sb.detectLevel2) : sb.detectLevel1;
  char text[96];
  std::snprintf(text, sizeof text, "Waiting for %s \xE2\x80\x94 level %.2f",
                startTone ? "a fax start tone" : "a satellite's subcarrier", level);
  const std::string& last = program.run.lastPictureWords;
  return last.empty() ? text : last + ". " + text;
}

std::string ReceivingWords(const Program& program) {
  const std::string signal = SignalWords(program.parameters);
  if (program.decoder.lineSync().lineSynced == 0) {
    return "Receiving " + signal + " \xE2\x80\x94 waiting for " +
           (program.parameters.fmMode != 0 ? "the phasing lines" : "the line sync");
  }
  return "Receiving " + signal + " \xE2\x80\x94 line " +
         std::to_string(program.decoder.progress().pictureLineCount);
}

std::string EndWords(const StationEvent& event) {
  const PictureEnd end = event.record.end;
  if (IsRejection(end)) {
    // A rejected picture names a file only when one was kept.
    const bool kept = event.bitmap || event.wave;
    return "Rejected: " + event.why + (kept ? " (kept in rejected/)" : "");
  }
  std::string saved;
  if (event.bitmap) saved = *event.bitmap;
  // The " and " goes in only after a bitmap name, so a recording alone reads "Saved x.wav".
  if (event.wave) saved += (saved.empty() ? "" : " and ") + *event.wave;
  std::string head = saved.empty() ? "Picture ended" : "Saved " + saved;
  if (!event.failures.empty()) {
    // A partial failure tells both halves, as in "Saved x.bmp; not saved: No space left on
    // device".
    head =
        (saved.empty() ? "Not saved: " : head + "; not saved: ") + FailureReasons(event.failures);
  }
  return head + " \xE2\x80\x94 " + LinesWords(event.lines) + ", " + EndText(end);
}

}  // namespace tolma::acquisition
