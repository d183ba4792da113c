#include "ui/no_line_hint.h"

namespace tolma::ui {
namespace {

// A name as one word of a shell command that the user can paste.
std::string ShellWord(std::string_view s) {
  if (!s.empty() && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                        "0123456789/._-+,:=@") == std::string_view::npos) {
    return std::string(s);
  }
  std::string word = "'";
  for (const char c : s) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

}  // namespace

// The message box wraps long lines itself; the command's two parts keep
// lines of their own, so that neither is broken inside a word.
std::string NoLineText(std::string_view waveFileName, std::string_view folder, bool enhanced) {
  std::string text = "No picture line was decoded from ";
  text += waveFileName;
  text +=
      ": no line sync was found.\n\n"
      "What to try:\n"
      "- Manual Sync during a real-time replay. Start\n    cd ";
  text += ShellWord(folder);
  text += " &&\n    tolma --input ";
  text += ShellWord(waveFileName);
  text +=
      " --realtime\n"
      "then choose Recording \xE2\x96\xB8 Picture and, once the signal plays, "
      "Recording \xE2\x96\xB8 Manual Sync. A file run is over too fast for Manual Sync to "
      "help.\n";
  text += enhanced ? "- Edit \xE2\x96\xB8 Enhanced Decoding was on: the signal may be too weak, "
                     "or not the one the parameters describe.\n"
                   : "- Edit \xE2\x96\xB8 Enhanced Decoding, then Start Processing again: it "
                     "copes with weaker and noisier signals.\n";
  text += "- File \xE2\x96\xB8 Parameters: a preset that fits the signal (APT or weather fax).";
  return text;
}

}  // namespace tolma::ui
