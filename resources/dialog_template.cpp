/*
 * Builds the layout of the parameters dialog as data: a grid of preset buttons made in a loop,
 * then a literal table of the other controls, and finally a help tip for those that show or name a
 * value. The first call of ParametersDialogTemplate runs Controls, which passes the finished list
 * to AddTips, and that asks ValueOf which value a control belongs to. Tips are stored per value,
 * so a field and the label beside it share one text. The tables are linked only by ids and caption
 * texts, so a renumbered control or reworded label has to be changed in each of them.
 */
#include "resources/dialog_template.h"

#include <utility>

namespace tolma::resources {
namespace {

using K = DialogControl::Kind;

// Each control's tip, by the id of the value it shows; a label without an id
// takes the tip of the value beside it.
constexpr std::pair<int, std::string_view> kTips[] = {
    {1, "Cancel: the parameters as they were when the dialog opened"},
    {2, "OK: keep the parameters as they are now (they apply at once)"},
    {120, "s FastF: seconds of a recording skipped at its start (0 or more)"},
    {121, "16 Bit Audio: sound-card samples of 16 bits (else 8)"},
    {130, "AM: satellite APT on a 2400 Hz subcarrier; FM: weather fax tones. Click to switch"},
    {140, "GenCalibVal: measure the run's calibration values and histograms (Calibrate menu)"},
    {150,
     "AM: BasicAmp, the input amplitude that is full scale (1.5)\n"
     "FM: Hz Black, the tone of black in Hz (1500)"},
    {160, "FM: Hz Shift, white is black plus this many Hz (800; 400 or 850 for some stations)"},
    {170, "AM: Subcarr., the subcarrier in Hz (2400)"},
    {180,
     "AM: Line Len, a line in periods of the subcarrier (1200 = 0.5 s)\n"
     "FM: RPM, lines per minute (60, 90, 120, 240)"},
    {200, "Lock: follow the line timing with a phase lock (APT)"},
    {201, "CorrLineLen: the lock also corrects the line length (sound-card clock error)"},
    {210, "SyncDem: synchronous AM demodulation, steadier on weak signals (APT)"},
    {220, "PLL: gain of the line-timing phase lock (0.98; 0..1)"},
    {225, "AFC: gain of the line-timing frequency correction (0.00005)"},
    {230, "FaxSync 1: line sync from the fax phasing lines"},
    {231, "FaxSync 2: line sync from the sync pulse of each line"},
    {232, "Sync polarity: bk-wh (black to white) or wh-bk. Click to switch"},
    {240, "Burst Frq: the APT line sync burst in Hz (1040)"},
    {250, "DualCh: two picture channels in a line (APT A and B)"},
    {251, "Start 1: where channel 1 begins, as a fraction of the line (0..1)"},
    {252, "Length 1: how long channel 1 is, as a fraction of the line (0..1)"},
    {253, "Start 2: where channel 2 begins, as a fraction of the line (0..1)"},
    {254, "Length 2: how long channel 2 is, as a fraction of the line (0..1)"},
    {261, "Offset 1: brightness offset of channel 1, added before the gain (0)"},
    {262, "Ampl. 1: brightness gain of channel 1 (1)"},
    {263, "Offset 2: offset of channel 2 or of the colour (0)"},
    {264, "Ampl. 2: gain of channel 2 or of the colour (0)"},
    {270, "Color: channel 2 (or the line itself) gives the colour"},
    {271, "1 Bit: black and white pixels only"},
    {272, "4 Bits: 16 grey levels"},
    {280, "Charact.: brightness characteristic of the pixel mapping (0.25)"},
    {290, "ColorAmp: strength of the colour palette (1)"},
    {340, "N-S: lines top-down as received; S-N turns the picture by 180 degrees. Click to switch"},
    {350, "y Compr.: input lines per picture row (1; 2 halves the height)"},
    {351, "Pixels/L: picture width in pixels (10..4000; 2080 full APT, 1810 fax IOC 576)"},
    {352, "IOC: index of cooperation of the fax width (pixels per line / pi)"},
    {353,
     "max # L: the most picture rows the block of tolma.dat holds at this width (a file run\n"
     "grows the block to hold the whole recording)"},
};

// The key is the whole caption, including the space that separates a label from its field: "Start
// 1 " stands left of its edit and ends in one, " Start 2" stands right and begins with one. A
// caption changed in Controls but not here loses its tip without an error. Two captions may lead
// to one value, as "Charact. " and "Brightn." both do with 280.
constexpr std::pair<std::string_view, int> kLabelOf[] = {
    {"s FastF ", 120},  {" PLL", 220},      {" AFC", 225},      {" Burst Frq", 240},
    {"Start 1 ", 251},  {"Length 1 ", 252}, {" Start 2", 253},  {" Length 2", 254},
    {"Offset 1 ", 261}, {"Ampl. 1 ", 262},  {" Offset 2", 263}, {" Ampl. 2", 264},
    {"Charact. ", 280}, {" ColorAmp", 290}, {"Brightn.", 280},
};

// Labels with an id name the value whose id is 1 lower, or (191..194) the
// values 350 to 353.
int ValueOf(const DialogControl& c) {
  // The id -1 is shared by many controls, so only the text can tell them apart.
  if (c.id == -1) {
    for (const auto& [text, id] : kLabelOf) {
      if (text == c.text) return id;
    }
    // Group boxes, the plain strokes of the diagram and the "Color" label end here. No entry of
    // kTips has the id -1, so they stay without a tip.
    return -1;
  }
  // These labels are numbered apart from their values, so the offset is carried over: 193, the "
  // IOC" label, gives 350 + 2 = 352, the text field that shows the number.
  if (c.id >= 191 && c.id <= 194) return 350 + (c.id - 191);
  // The ids are listed one by one because an odd last digit does not mark a label: 121, 201 and
  // 251 are controls with tips of their own, and a general rule of subtracting 1 would give 251
  // the tip of 250.
  if (c.id == 151 || c.id == 161 || c.id == 171 || c.id == 181) return c.id - 1;
  // Other ids stand for themselves. Those missing from kTips, such as the presets 101 to 112 and
  // the diagram parts 300 to 331, pass through and find no tip.
  return c.id;
}

// Changes the controls in place. A control without a match keeps the empty tip it was built with.
void AddTips(std::vector<DialogControl>& controls) {
  for (DialogControl& c : controls) {
    const int value = ValueOf(c);
    for (const auto& [id, tip] : kTips) {
      // The search runs on after a match, which makes no difference while each id occurs once in
      // kTips; with a duplicate, the later entry would win. Only a view is stored, and it stays
      // valid because the tips are string literals.
      if (id == value) c.tip = tip;
    }
  }
}

// Returns the complete list by value: the presets come first, then the table in its written order.
std::vector<DialogControl> Controls() {
  std::vector<DialogControl> c;
  // Preset buttons in two columns; their captions become the preset names.
  static constexpr std::string_view kNumbers[] = {"1", "2", "3", "4",  "5",  "6",
                                                  "7", "8", "9", "10", "11", "12"};
  for (int i = 0; i < 12; ++i) {
    // Even i goes to the left column, odd i to the right, and i / 2 is the row. For i = 11 this
    // gives id 112 at x = 68, y = 4 + 10 * 5 = 54. The columns touch, since 20 + 48 = 68, and the
    // last row ends at 64, just above the group box at 68.
    c.push_back(
        {K::PushButton, 101 + i, kNumbers[i], i % 2 == 0 ? 20 : 68, 4 + 10 * (i / 2), 48, 10});
  }
  // Each row gives kind, id, text, x, y, width and height; hidden and tip keep their defaults
  // unless given, and only 272 sets hidden. OK has the id 2 and Cancel 1, the reverse of the usual
  // Windows IDOK and IDCANCEL, so code that handles the result must not assume those.
  const std::vector<DialogControl> rest = {
      {K::GroupBox, -1, "Basic Parameters", 4, 68, 128, 60},
      {K::TextRight, -1, "s FastF ", 8, 96, 32, 8},
      {K::Edit, 120, "", 40, 95, 28, 12},
      {K::PushButton, 130, "AM", 40, 80, 28, 10},
      {K::CheckBox, 121, "16 Bit Audio", 80, 80, 50, 8},
      {K::CheckBox, 140, "GenCalibVal", 80, 96, 50, 8},
      {K::TextRight, 151, "BasicAmp ", 5, 112, 34, 8},
      {K::Edit, 150, "", 40, 112, 28, 12},
      {K::Edit, 160, "", 68, 112, 28, 12},
      {K::TextLeft, 161, " Hz white", 96, 112, 32, 8},
      {K::GroupBox, -1, "Clock", 4, 130, 128, 60},
      {K::TextRight, 171, "Subcarr. ", 6, 140, 30, 8},
      {K::Edit, 170, "", 36, 140, 32, 12},
      {K::Edit, 180, "", 68, 140, 32, 12},
      {K::TextLeft, 181, " Line Len", 100, 140, 28, 8},
      {K::CheckBoxTextLeft, 200, "Lock", 28, 156, 28, 8},
      {K::CheckBoxTextLeft, 210, "SyncDem", 16, 168, 40, 8},
      {K::CheckBoxTextLeft, 201, "CorrLineLen ", 8, 180, 48, 8},
      {K::Edit, 220, "", 68, 160, 32, 12},
      {K::TextLeft, -1, " PLL", 100, 160, 24, 8},
      {K::Edit, 225, "", 68, 172, 32, 12},
      {K::TextLeft, -1, " AFC", 100, 172, 24, 8},
      {K::GroupBox, -1, "Horizontal Sync", 144, 0, 128, 36},
      {K::CheckBoxTextLeft, 230, "FaxSync 1", 148, 12, 44, 8},
      {K::CheckBoxTextLeft, 231, "FaxSync 2", 148, 24, 44, 8},
      {K::PushButton, 232, "bl-wh", 208, 8, 28, 10},
      {K::Edit, 240, "", 208, 20, 28, 12},
      {K::TextLeft, -1, " Burst Frq", 236, 20, 32, 8},
      {K::GroupBox, -1, "Source", 144, 36, 128, 48},
      {K::CheckBox, 250, "DualCh", 228, 44, 38, 8},
      {K::TextLeft, -1, "   Line", 192, 40, 24, 8},
      {K::TextLeft, -1, "/", 200, 48, 8, 8},
      {K::TextLeft, -1, "\\", 208, 48, 8, 8},
      {K::TextRight, -1, "Start 1 ", 148, 56, 32, 8},
      {K::Edit, 251, "", 180, 56, 28, 12},
      {K::Edit, 253, "", 208, 56, 28, 12},
      {K::TextLeft, -1, " Start 2", 236, 56, 32, 8},
      {K::TextRight, -1, "Length 1 ", 148, 68, 32, 8},
      {K::Edit, 252, "", 180, 68, 28, 12},
      {K::Edit, 254, "", 208, 68, 28, 12},
      {K::TextLeft, -1, " Length 2", 236, 68, 32, 8},
      {K::GroupBox, -1, "Picture", 144, 85, 128, 105},
      {K::TextRight, -1, "Offset 1 ", 148, 96, 32, 8},
      {K::Edit, 261, "", 180, 96, 28, 12},
      {K::Edit, 263, "", 208, 96, 28, 12},
      {K::TextLeft, -1, " Offset 2", 236, 96, 32, 8},
      {K::TextRight, -1, "Ampl. 1 ", 148, 108, 32, 8},
      {K::Edit, 262, "", 180, 108, 28, 12},
      {K::Edit, 264, "", 208, 108, 28, 12},
      {K::TextLeft, -1, " Ampl. 2", 236, 108, 32, 8},
      {K::CheckBoxTextLeft, 271, "1 Bit", 148, 124, 28, 8},
      {K::CheckBox, 270, "Color", 232, 124, 32, 8},
      {K::CheckBoxTextLeft, 272, "4 Bits ", 148, 148, 28, 8, true},
      {K::TextRight, -1, "Charact. ", 148, 136, 32, 8},
      {K::Edit, 280, "", 180, 136, 28, 12},
      {K::Edit, 290, "", 208, 136, 28, 12},
      {K::TextLeft, -1, " ColorAmp", 236, 136, 35, 9},
      {K::TextLeft, -1, "Brightn.", 184, 148, 28, 8},
      {K::TextLeft, -1, "Color", 212, 148, 28, 8},
      {K::TextRight, 191, "y Compr. ", 148, 160, 32, 8},
      {K::Edit, 350, "", 180, 160, 28, 12},
      {K::Edit, 351, "", 208, 160, 28, 12},
      {K::TextLeft, 192, " Pixels/L", 236, 160, 32, 8},
      {K::PushButton, 340, "W-O", 180, 176, 28, 9},
      {K::TextRight, 352, " ", 208, 172, 28, 8},
      {K::TextLeft, 193, " IOC", 236, 172, 28, 8},
      {K::TextRight, 353, " ", 208, 180, 28, 8},
      {K::TextLeft, 194, " max # L", 236, 180, 32, 8},
      {K::DefaultPushButton, 2, "OK", 108, 195, 60, 12},
      {K::PushButton, 1, "Cancel", 172, 195, 60, 12},
      // The routing diagram between the Source and Picture groups.
      {K::TextCentre, -1, "|", 188, 80, 8, 8},
      {K::TextCentre, -1, "|", 188, 88, 8, 8},
      {K::TextCentre, -1, "|", 188, 120, 8, 8},
      {K::TextCentre, -1, "|", 188, 128, 8, 8},
      {K::TextCentre, 330, "\\", 200, 80, 8, 8},
      {K::TextCentre, 331, "\\", 208, 88, 8, 8},
      {K::TextCentre, 310, "|", 220, 80, 8, 8},
      {K::TextCentre, 311, "|", 220, 88, 8, 8},
      {K::TextCentre, 300, "/", 208, 120, 8, 8},
      {K::TextCentre, 301, "/", 200, 128, 8, 8},
      {K::TextCentre, 320, "|", 220, 120, 8, 8},
      {K::TextCentre, 321, "|", 220, 128, 8, 8},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  // Has to follow the insert, because only controls already in the list receive a tip.
  AddTips(c);
  return c;
}

}  // namespace

// Gives every caller the same read-only template. The returned reference stays valid until static
// objects are destroyed at program exit.
const DialogTemplate& ParametersDialogTemplate() {
  // Built once, on the first call, and the language makes that initialization safe between
  // threads. The controls have to fit in the 277 by 212 units given here: the group boxes on the
  // right reach x = 144 + 128 = 272, and the OK and Cancel buttons reach y = 195 + 12 = 207.
  static const DialogTemplate dialog{
      "Decoding Parameters", 5, 15, 277, 212, 8, "System", Controls()};
  return dialog;
}

}  // namespace tolma::resources
