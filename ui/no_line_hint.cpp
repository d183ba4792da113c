#include "ui/no_line_hint.h"

namespace tolma::ui {

std::string NoLineText(std::string_view waveFileName) {
  std::string text = "No picture line was decoded from ";
  text += waveFileName;
  text +=
      ": no line sync was found.\n\n"
      "What to try:\n"
      "- Manual Sync during a real-time replay: start tolma --input FILE --realtime,\n"
      "  choose Recording \xE2\x96\xB8 Picture and, once the signal plays, Recording \xE2\x96\xB8 "
      "Manual Sync.\n"
      "  (A file run is over too fast for Manual Sync to help.)\n"
      "- Edit \xE2\x96\xB8 Enhanced Decoding, then Start Processing again: it copes with\n"
      "  weaker and noisier signals.\n"
      "- File \xE2\x96\xB8 Parameters: a preset that fits the signal (APT or weather fax).";
  return text;
}

}  // namespace tolma::ui
