/*
 * Turns the state of a run or of the picture tools into one line of text for the user. The two
 * functions for a run's end build new strings from the program's state, with the line count worded
 * by LinesWords. The other two return plain pointers that the caller doesn't own.
 */
#include "ui/status_words.h"

#include "acquisition/station/station_words.h"

namespace tolma::ui {

const char* FirstWords() {
  return "Open a recording with File \xE2\x96\xB8 Wave Input File (or drop it on the window), "
         "or wait for a pass with Recording \xE2\x96\xB8 Start at Subcarrier or Start at Start "
         "Tone";
}

std::string FileRunWords(const acquisition::Program& p, acquisition::FileRunEnd end) {
  using acquisition::FileRunEnd;
  const std::string& name = p.run.status.waveFileName;
  if (p.picture.pictureValid == 0) {
    // Without a picture, only a file read to its end gets words; the other ends give an empty
    // string.
    return end == FileRunEnd::EndOfFile ? "No picture line decoded from " + name : std::string();
  }
  const std::string lines = acquisition::LinesWords(p.picture.linesInPicture);
  switch (end) {
    case FileRunEnd::PictureFull:
      return lines + " decoded from " + name + ": the picture is full (bitmapKBytes in tolma.dat)";
    case FileRunEnd::Stopped:
      return "Stopped: " + lines + " decoded from " + name;
    default:
      return lines + " decoded from " + name;
  }
}

std::string RunEndWords(const acquisition::Program& p) {
  const std::string& last = p.run.lastPictureWords;
  // The last picture's words win even while a valid picture is held.
  if (!last.empty()) return last + ". Stand-by stopped";
  if (p.picture.pictureValid != 0) {
    return "Stopped: " + acquisition::LinesWords(p.picture.linesInPicture);
  }
  return "Stopped";
}

// The result may point into tools.probePlace, so it holds only until that string changes or goes
// away. The order of the tests decides which tool speaks when several are on: Correct x, then
// Substitute Line, then the probe.
const char* ToolHint(const ToolState& tools, const picture::ViewState& view) {
  if (tools.correctXMode != 0) {
    return "Correct x: click the column that should become the right edge of every line "
           "(Edit \xE2\x96\xB8 Correct x again cancels)";
  }
  if (tools.substituteStep == 1) return "Substitute Line: click the damaged row";
  if (tools.substituteStep == 2) return "Substitute Line: now click the row to copy over it";
  if (view.probeMode != 0) {
    // With the map shown, the last probed pixel's place stays in view.
    if (!tools.probePlace.empty()) return tools.probePlace.c_str();
    return "Probe: click a pixel to read its column, row and brightness";
  }
  return nullptr;
}

}  // namespace tolma::ui
