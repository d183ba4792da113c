/*
 * Builds the texts of the Help and Info message boxes. The help is a fixed summary followed by a
 * line that says how to open the manual, and that line depends on whether a manual page lies
 * beside the executable.
 */
#include "ui/help_text.h"

#include <system_error>

namespace tolma::ui {
namespace {

// Ends in a blank line because HelpText appends the manual's line directly to it.
constexpr const char* kSummary =
    "Decode a recording: File \xE2\x96\xB8 Wave Input File (or drop it on the window; any rate "
    "and format), then File \xE2\x96\xB8 Start Processing. Bitmap \xE2\x96\xB8 Save as writes "
    "the picture.\n\n"
    "Wait for passes: Recording \xE2\x96\xB8 Start at Subcarrier (APT) or Start at Start Tone "
    "(weather fax), with Save Bitmap to keep each picture in bmp/. The status bar says what "
    "stand-by is doing and what it saved.\n\n"
    "Parameters: File \xE2\x96\xB8 Parameters. The buttons at the top apply the presets of "
    "tolma.dat (APT-2080, FAX120, ...); every field has a tip.\n\n"
    "The picture: the wheel zooms at the pointer, Zoom \xE2\x96\xB8 Fit Width shows whole "
    "lines, the scroll bars or a drag with the right button move it.\n\n"
    "Weak, noisy or fading signals: Edit \xE2\x96\xB8 Enhanced Decoding.\n\n";

}  // namespace

std::string HelpText(const std::filesystem::path& program) {
  std::string text = kSummary;
  std::error_code ec;
  // For /home/u/build/tolma this is /home/u/build/share/man/man1/tolma.1. An empty program path
  // stays empty and skips the file check.
  const std::filesystem::path page =
      program.empty() ? std::filesystem::path()
                      : program.parent_path() / "share" / "man" / "man1" / "tolma.1";
  // With the error_code form a failing lookup counts as no page instead of throwing.
  if (!page.empty() && std::filesystem::is_regular_file(page, ec)) {
    return text + "The manual: man -l " + page.lexically_normal().string();
  }
  return text + "The manual: man tolma (and man tolma-cli for the command line)";
}

std::string InfoText() {
  // TOLMA_VERSION must be a string literal, since it is joined to its neighbours at compile time.
  return "Tolma " TOLMA_VERSION
         "\n\nDecodes the APT pictures of polar-orbiting weather satellites (the 2400 Hz "
         "subcarrier, two lines a second) and analog weather fax (FM tones with start tones, "
         "phasing lines and a stop tone), from WAV recordings or live from the sound card, "
         "also unattended (stand-by).";
}

}  // namespace tolma::ui
