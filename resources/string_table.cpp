/*
 * Maps message numbers to the program's texts through a table fixed at compile time and a linear
 * search over it. Nothing is allocated or changed at run time, so lookups need no set-up and no
 * locking.
 */
#include "resources/string_table.h"

#include <array>
#include <utility>

namespace tolma::resources {
namespace {

// The numbers have gaps (5 and 8 to 11, for example), so they are keys and not indexes. The array
// size must follow the entries: one too many does not compile, one too few leaves a pair of 0 and
// an empty text. Texts with % are printf-style formats, so their conversions must stay in step
// with the arguments callers pass; "%d%%" with 40 prints 40%.
constexpr std::array<std::pair<int, std::string_view>, 44> kStrings{{
    {1, "This program is for wave files with 11.025 kHz\nsampling rate and mono only!"},
    {2, "New data from %s with %ld samples"},
    {3, "case 6: No bitmap data"},
    {4, "Status %d, ymin=%d, ymax=%d: %ld lines"},
    {6, "Move the (zoomed) picture with the mouse\nwhile pressing the RIGHT mouse button."},
    {7,
     "%ld Read Operations\n%.0f Input Lines\n%d Picture Lines\nSubcarrier %.2f\n"
     "fs-Correction %1.5f\nPeak Values %.3f..%.3f"},
    {12, "Stop picture processing first!"},
    {13, "Processing %s, Toggle=%d %ld"},
    {14, "Processing, Toggle=%d %ld"},
    {15, "Processing, Toggle=%d s%2.2f nc%d"},
    {16, "Input level test - Toggle=%d"},
    {17, "The new sound data were available\nbefore the CPU was ready."},
    {18, "Recording stopped"},
    {19, "File %s with %ld bytes written."},
    {20, "Test stopped"},
    {21, "OutputBitmap: File not closed"},
    {22, "CREATE: Graphics driver has less than 8 bits per pixel!"},
    {23, "tolma.dat not found"},
    {26, "File tolma.dat is read-only!"},
    {27, "ATTENTION"},
    {28, "Your graphics driver only supports bitmaps of less than 64 kBytes!"},
    {29,
     "Your graphics driver does not support DIBitmaps!\nYou may encounter difficulties with "
     "unzoomed pictures."},
    {30,
     "Your graphics driver does not support DIBitmaps!\nYou may encounter difficulties with "
     "zoomed pictures."},
    {31, "Add Tolma to the desktop menu, in the submenu \"Wetter\"?"},
    {32, "Error occured during desktop menu registration!"},
    {33, "Not enough Local Memory available!"},
    {34, "Not enough Global Memory available!\nPlease adjust the Bitmap size in tolma.dat!"},
    {35, "Load Bitmap: Bitmap not compatible (offset)"},
    {36, "Load Bitmap: Bitmap not compatible (line length, 8 bits, compression)"},
    {37, "Load Bitmap: Palette cannot be created"},
    {38, "No sound card to record from: ALSA lists no capture device"},
    {39, "There are %d recording devices, selection by --device NAME"},
    {41, "Processing %s, %d%%"},
    {42, "Processing %s"},
    {43, "\"Tolma\" registered in group \"Wetter\" "},
    {44, "Error during desktop menu registration!"},
    {45, "Processing %s, Toggle=%d s%2.2f nc%d"},
    {201, "bk-wh"},
    {202, "wh-bk"},
    {203, "BasicAmp "},
    {204, "Subcarr. "},
    {205, " Line Len"},
    {206, "Hz Black "},
    {207, " RPM"},
}};

}  // namespace

std::string_view LoadString(int id) {
  for (const auto& [number, text] : kStrings) {
    // The first match wins, so a duplicate number further down would never be found. The view
    // points at a literal and stays valid after the return.
    if (number == id) return text;
  }
  // This view's data() is null, so check for empty before handing it on as a C string.
  return {};
}

}  // namespace tolma::resources
