#include "enhanced/apt/telemetry_reader.h"

#include <algorithm>
#include <cmath>

#include "enhanced/apt/apt_format.h"

namespace tolma::enhanced::apt {
namespace {

// The telemetry columns less a few words each side, which blur into the
// picture and the next sync.
constexpr int kColumnMargin = 6;
// A wedge's first and last lines may hold some of its neighbours.
constexpr int kInnerLines = kLinesPerWedge - 2;
constexpr int kStepsLines = (kBlackWedge)*kLinesPerWedge;
// A frame's history, and a wedge more to compare the matches around a start.
constexpr int kHeldLines = kFrameLines + 2 * kLinesPerWedge;
// Correlation of the lines with wedges 1-9 from which a start is a frame:
// well above what any start a wedge off reaches, and reached by the steps
// through noise that leaves little of the picture.
constexpr double kFrameMatch = 0.85;
// Wedge 8 less wedge 9 below this share of the syncs' contrast is no white
// and black to map to.
constexpr double kMinContrast = 0.25;
// Each frame's readings are averaged with the frames before it, the newest
// weighing at least this much: one wedge is too few lines to read a grey
// step in deep noise, and what it tells seldom changes during a pass.
constexpr double kFrameFollow = 1.0 / 8;

struct Band {
  const char* channel;
  const char* name;
};
constexpr std::array<Band, kChannelIdWedges> kBands = {{
    {"1", "visible 0.63 um"},
    {"2", "near infrared 0.86 um"},
    {"3B", "mid infrared 3.7 um"},
    {"4", "thermal infrared 10.8 um"},
    {"5", "thermal infrared 12.0 um"},
    {"3A", "near infrared 1.6 um"},
}};

size_t Slot(int64_t line) {
  return static_cast<size_t>(line % kHeldLines);
}

// Wedges 1-8 step up from an eighth to white, wedge 9 is black.
double StepLevel(int wedge) {
  return wedge < kGreyWedges ? (wedge + 1.0) / kGreyWedges : 0.0;
}

}  // namespace

void TelemetryReader::Reset() {
  for (auto& h : history_) h.assign(kHeldLines, 0.0);
  match_.assign(kHeldLines, -1.0);
  lines_ = 0;
  stretchFirst_ = 0;
  frameStart_ = -1;
  idsPending_ = false;
  haveLevels_ = false;
  levels_ = {};
  ids_ = {};
  idSteps_ = {};
  levelFrames_ = idFrames_ = 0;
}

void TelemetryReader::Break() {
  stretchFirst_ = lines_;
  idsPending_ = false;
}

void TelemetryReader::AddLine(std::span<const float> levels) {
  if (levels.size() < static_cast<size_t>(kWordsPerLine)) return;
  for (int c = 0; c < kChannels; ++c) {
    const int first = c * kChannelWords + kTelemetryStart + kColumnMargin;
    const int last = c * kChannelWords + kTelemetryStart + kTelemetryWords - kColumnMargin;
    double sum = 0;
    for (int w = first; w < last; ++w) sum += levels[static_cast<size_t>(w)];
    history_[static_cast<size_t>(c)][Slot(lines_)] = sum / (last - first);
  }
  ++lines_;
  FindFrame();
  if (idsPending_ && lines_ >= frameStart_ + kFrameLines) ReadChannelIds();
}

double TelemetryReader::Mean(int channel, int64_t firstLine, int lines) const {
  double sum = 0;
  for (int64_t l = firstLine; l < firstLine + lines; ++l)
    sum += history_[static_cast<size_t>(channel)][Slot(l)];
  return sum / lines;
}

double TelemetryReader::WedgeMean(int channel, int64_t frameStart, int wedge) const {
  return Mean(channel, frameStart + static_cast<int64_t>(wedge) * kLinesPerWedge + 1, kInnerLines);
}

// Pearson correlation of both channels' levels with the steps, inner lines only.
double TelemetryReader::StepsMatch(int64_t frameStart) const {
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  int n = 0;
  for (int j = 0; j < kStepsLines; ++j) {
    const int inWedge = j % kLinesPerWedge;
    if (inWedge == 0 || inWedge == kLinesPerWedge - 1) continue;
    const double x = StepLevel(j / kLinesPerWedge);
    const int64_t line = frameStart + j;
    const double y = history_[0][Slot(line)] + history_[1][Slot(line)];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
    ++n;
  }
  const double vx = sxx - sx * sx / n, vy = syy - sy * sy / n;
  return vx > 0 && vy > 0 ? (sxy - sx * sy / n) / std::sqrt(vx * vy) : 0;
}

void TelemetryReader::FindFrame() {
  const int64_t newest = lines_ - kStepsLines;
  if (newest < stretchFirst_) return;
  match_[Slot(newest)] = StepsMatch(newest);
  // The start a wedge back is a frame when no start within a wedge of it
  // matches better: a start a wedge off still sees a staircase.
  const int64_t start = newest - kLinesPerWedge;
  if (start < stretchFirst_) return;
  const double m = match_[Slot(start)];
  if (m < kFrameMatch) return;
  for (int64_t s = std::max(stretchFirst_, start - kLinesPerWedge); s <= newest; ++s) {
    const double other = match_[Slot(s)];
    if (s < start ? other >= m : other > m) return;
  }
  frameStart_ = start;
  idsPending_ = true;
  std::array<WedgeLevels, kChannels> found{};
  for (int c = 0; c < kChannels; ++c) {
    found[static_cast<size_t>(c)] = {WedgeMean(c, start, kGreyWedges - 1),
                                     WedgeMean(c, start, kBlackWedge - 1)};
    const WedgeLevels& f = found[static_cast<size_t>(c)];
    if (!(f.white - f.black >= kMinContrast)) return;
  }
  ++levelFrames_;
  const double weight = std::max(1.0 / static_cast<double>(levelFrames_), kFrameFollow);
  for (int c = 0; c < kChannels; ++c) {
    WedgeLevels& l = levels_[static_cast<size_t>(c)];
    l.white += (found[static_cast<size_t>(c)].white - l.white) * weight;
    l.black += (found[static_cast<size_t>(c)].black - l.black) * weight;
  }
  haveLevels_ = true;
}

void TelemetryReader::ReadChannelIds() {
  idsPending_ = false;
  ++idFrames_;
  const double weight = std::max(1.0 / static_cast<double>(idFrames_), kFrameFollow);
  for (int c = 0; c < kChannels; ++c) {
    // Wedge 16 in grey steps, on a straight line through the levels of the
    // eight steps: far less noisy than the nearest of the single wedges.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int w = 0; w < kGreyWedges; ++w) {
      const double x = w + 1.0, y = WedgeMean(c, frameStart_, w);
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double slope = (sxy - sx * sy / kGreyWedges) / (sxx - sx * sx / kGreyWedges);
    if (!(slope > 0)) continue;
    const double offset = (sy - slope * sx) / kGreyWedges;
    const double step = (WedgeMean(c, frameStart_, kChannelIdWedge - 1) - offset) / slope;
    double& mean = idSteps_[static_cast<size_t>(c)];
    mean += (step - mean) * weight;
    ids_[static_cast<size_t>(c)] =
        static_cast<int>(std::lround(std::clamp(mean, 1.0, static_cast<double>(kChannelIdWedges))));
  }
}

const char* AvhrrChannelName(int id) {
  return id >= 1 && id <= kChannelIdWedges ? kBands[static_cast<size_t>(id - 1)].channel : "";
}

const char* AvhrrBandName(int id) {
  return id >= 1 && id <= kChannelIdWedges ? kBands[static_cast<size_t>(id - 1)].name : "";
}

}  // namespace tolma::enhanced::apt
