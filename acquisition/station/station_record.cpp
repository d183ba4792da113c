/*
 * Turns the start and end codes of an automatic picture into text and sorts the ends into groups.
 * EndText gives words for people and EndName gives tokens for scripts. Both fold several ends into
 * one text, so RejectionText is what tells the rejections apart. None, Stop, StandByByHand and
 * InputFailed belong to neither group: they are not rejections, nor ends the signal decided.
 */
#include "acquisition/station/station_record.h"

#include <cstdio>

namespace tolma::acquisition {

// Returns string literals, so the pointer stays valid and nobody frees it. The switch has no
// default, which lets a compiler warn about an enumerator without a case; a value outside the
// enumeration falls through to "".
const char* StartText(PictureStart start) {
  switch (start) {
    case PictureStart::Subcarrier:
      return "subcarrier";
    case PictureStart::StartTone300:
      return "start tone 300 Hz";
    case PictureStart::StartTone675:
      return "start tone 675 Hz";
    case PictureStart::ActiveByHand:
      return "Active";
    case PictureStart::Phasing:
      return "phasing";
  }
  return "";
}

const char* EndText(PictureEnd end) {
  switch (end) {
    case PictureEnd::None:
      return "";
    case PictureEnd::StopTone:
      return "stop tone";
    case PictureEnd::NewChart:
      return "new chart";
    case PictureEnd::SignalLost:
      return "signal lost";
    case PictureEnd::PictureFull:
      return "picture full";
    case PictureEnd::InputEnded:
      return "end of input";
    case PictureEnd::StandByByHand:
      return "Stand-By";
    case PictureEnd::Stop:
      return "Stop";
    case PictureEnd::InputFailed:
      return "input failed";
    // The three rejections share one word here; the reason comes from RejectionText.
    case PictureEnd::NoSync:
    case PictureEnd::NoSyncBeforeEnd:
    case PictureEnd::TooFewLines:
      return "rejected";
  }
  return "";
}

const char* EndName(PictureEnd end) {
  switch (end) {
    case PictureEnd::None:
      return "";
    case PictureEnd::StopTone:
      return "stop-tone";
    case PictureEnd::NewChart:
      return "new-chart";
    case PictureEnd::SignalLost:
      return "signal-lost";
    case PictureEnd::PictureFull:
      return "picture-full";
    case PictureEnd::InputEnded:
      return "end-of-input";
    case PictureEnd::StandByByHand:
      return "stand-by";
    case PictureEnd::Stop:
      return "stop";
    case PictureEnd::InputFailed:
      return "input-failed";
    // Both no-sync ends share one name, so a script cannot tell a confirmation timeout from an
    // early end by it.
    case PictureEnd::NoSync:
    case PictureEnd::NoSyncBeforeEnd:
      return "rejected-no-sync";
    case PictureEnd::TooFewLines:
      return "rejected-too-few-lines";
  }
  return "";
}

bool EndedBySignal(PictureEnd end) {
  return end == PictureEnd::StopTone || end == PictureEnd::NewChart ||
         end == PictureEnd::SignalLost || end == PictureEnd::PictureFull ||
         end == PictureEnd::InputEnded;
}

// Must name the same ends that EndText calls "rejected": EndWords branches on this test before it
// uses EndText.
bool IsRejection(PictureEnd end) {
  return end == PictureEnd::NoSync || end == PictureEnd::NoSyncBeforeEnd ||
         end == PictureEnd::TooFewLines;
}

// An end that is no rejection gives an empty string.
std::string RejectionText(PictureEnd end, const StationRules& rules, int32_t lines) {
  char text[96];
  if (end == PictureEnd::NoSync) {
    std::snprintf(text, sizeof text, "no phasing or line sync within %g s", rules.confirmSeconds);
  } else if (end == PictureEnd::NoSyncBeforeEnd) {
    return "no phasing or line sync before it ended";
  } else if (end == PictureEnd::TooFewLines) {
    // With 12 lines and a minimum of 50 this reads "12 lines, fewer than 50".
    std::snprintf(text, sizeof text, "%d lines, fewer than %d", static_cast<int>(lines),
                  static_cast<int>(rules.minimumLines));
  } else {
    return {};
  }
  return text;
}

}  // namespace tolma::acquisition
