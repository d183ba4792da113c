#include "config/configuration_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "config/number_scanner.h"
#include "config/startup_rules.h"

namespace tolma::config {
namespace {

// The position of the line being read. Every line begins after a line feed
// inside the text; running out of line feeds or of text ends the reading.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // From the line's start to the end of the text: a line with too few numbers
  // takes the rest from the lines after it.
  std::string_view Line() const { return text_.substr(pos_); }

  [[nodiscard]] bool Advance() {
    const size_t lineFeed = text_.find('\n', pos_);
    if (lineFeed == std::string_view::npos) return false;
    pos_ = lineFeed + 1;
    return pos_ < text_.size();
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

template <class... Fields>
void ParseLine(std::string_view line, Fields&... fields) {
  NumberScanner scan(line);
  (void)(scan.Read(fields) && ...);
}

void ReadStartLine(std::string_view line, Configuration& c) {
  StartupSettings& s = c.settings;
  c.audio16Bit = 0;
  ParseLine(line, s.firstStartNumber, s.halfWidthOnTone2, s.toneSquelch, s.overrunCheck,
            c.audio16Bit);
  s.halfWidthOnTone2 = NormalisedFlag(s.halfWidthOnTone2);
  s.toneSquelch = NormalisedFlag(s.toneSquelch);
  s.overrunCheck = NormalisedFlag(s.overrunCheck);
  c.audio16Bit = c.audio16Bit != 0 ? 1 : 0;
  c.bytesPerSample = static_cast<uint16_t>(c.audio16Bit + 1);
}

// The title is a zero-terminated text of the line up to its CR.
std::string TitleOf(std::string_view line) {
  const std::string_view title = line.substr(0, kWindowTitleLength);
  return std::string(title.substr(0, title.find_first_of(std::string_view("\r\0", 2))));
}

void ReadDisplayLine(std::string_view line, StartupSettings& s) {
  s.fsCorrection = 1.0f;
  int16_t scrollPeriod = 0;
  ParseLine(line, s.zoomMode, s.bitmapKBytes, scrollPeriod, s.fsCorrection);
  s.scrollMask = ScrollMaskFromPeriod(scrollPeriod);
  s.fsCorrection = AcceptedFsCorrection(s.fsCorrection);
}

void ReadStandByLine(std::string_view line, StartupSettings& s) {
  ParseLine(line, s.subcarrierStartLevel, s.subcarrierStartCount, s.subcarrierHoldCount,
            s.startTone1Level, s.startTone2Level, s.stopToneLevel, s.startToneCount,
            s.startToneHoldCount);
}

bool EndsName(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= ' ' || u >= 127;
}

void ReadName(std::string_view line, Preset& p) {
  const std::string_view head = line.substr(0, kPresetNameLength);
  const size_t length = std::find_if(head.begin(), head.end(), EndsName) - head.begin();
  p.name = {};
  std::copy_n(head.begin(), length, p.name.begin());
  p.name.back() = static_cast<char>(length);
}

using PresetLineReader = void (*)(std::string_view, Preset&);

// Preset lines 1 to 9, after the name line; a fourth number on line 3 is not read.
constexpr std::array<PresetLineReader, 9> kPresetLines{
    [](std::string_view l, Preset& p) {
      ParseLine(l, p.basicAmplitude, p.subcarrierHz, p.burstHz, p.lineLength);
    },
    [](std::string_view l, Preset& p) { ParseLine(l, p.fmMode, p.blackHz, p.shiftHz, p.rpm); },
    [](std::string_view l, Preset& p) {
      ParseLine(l, p.northToSouth, p.channelCount, p.genCalibValues);
    },
    [](std::string_view l, Preset& p) {
      ParseLine(l, p.lockMode, p.syncDemod, p.faxSync, p.pictureMode);
    },
    [](std::string_view l, Preset& p) { ParseLine(l, p.start1, p.start2, p.length1, p.length2); },
    [](std::string_view l, Preset& p) {
      ParseLine(l, p.amplitude1, p.offset1, p.amplitude2, p.offset2);
    },
    [](std::string_view l, Preset& p) { ParseLine(l, p.colorAmp, p.characteristic); },
    [](std::string_view l, Preset& p) { ParseLine(l, p.pllGain, p.afcGain); },
    [](std::string_view l, Preset& p) {
      ParseLine(l, p.yCompression, p.fastForwardSeconds, p.pixelsPerLine);
    },
};

// False once the text has ended, possibly in the middle of the preset.
bool ReadPreset(LineCursor& cursor, Preset& p) {
  ReadName(cursor.Line(), p);
  if (!cursor.Advance()) return false;
  for (const PresetLineReader read : kPresetLines) {
    read(cursor.Line(), p);
    if (!cursor.Advance()) return false;
  }
  return true;
}

}  // namespace

Configuration ParseConfiguration(std::string_view text, Configuration start) {
  Configuration c = std::move(start);
  LineCursor cursor(text.substr(0, kConfigurationTextLimit));
  ReadStartLine(cursor.Line(), c);
  if (!cursor.Advance()) return c;
  c.windowTitle = TitleOf(cursor.Line());
  if (!cursor.Advance()) return c;
  ReadDisplayLine(cursor.Line(), c.settings);
  if (!cursor.Advance()) return c;
  ReadStandByLine(cursor.Line(), c.settings);
  if (!cursor.Advance()) return c;
  for (Preset& p : c.presets) {
    if (!ReadPreset(cursor, p)) break;
  }
  return c;
}

bool IsFirstStart(const Configuration& c) {
  return c.settings.firstStartNumber < 0;
}

}  // namespace tolma::config
