#include <cmath>

#include "base/cpu_clones.h"
#include "base/numeric.h"
#include "engine/decoder.h"

namespace tolma::engine {
namespace {

// Histogram bins cover -0.125 .. 1.125 in steps of 0.0025.
int32_t Bin(double v) {
  return TruncInt32(400 * v + 50);
}

void Count(float* histogram, int32_t bin, int32_t low) {
  if (bin >= low && bin < Calibration::kBins) histogram[bin] = F(histogram[bin] + 1.0);
}

// The brightness curve. Negative levels count as 0; NaN stays NaN.
double Luminance(double b, double characteristic, double linear) {
  b = b < 0 ? 0.0 : b;
  return std::sqrt(b) * characteristic + linear * b;
}

// The palette index of v: TruncInt16, then down to top and up to 0 (with
// top = max(the highest index, 0)). Clamping before truncating lands every
// v, NaN and the infinities included, where those steps put it, and needs
// only selects, so that a loop of them vectorises.
int32_t PaletteIndex(double v, double top) {
  const double low = v > 0 ? v : 0.0;
  return static_cast<int32_t>(low < top ? low : top);
}

double IndexTop(int16_t highest) {
  return highest > 0 ? highest : 0;
}

// Over whole groups of pixels, so that no group is left to scalar code.
TOLMA_CPU_CLONES void ToIndices(const double* __restrict levels, int groups, double characteristic,
                                double scale, double top, int32_t* __restrict indices) {
  const double linear = 1 - characteristic;
  for (int g = 0; g < groups; ++g) {
    for (int j = 0; j < RowScratch::kLanes; ++j) {
      const int x = g * RowScratch::kLanes + j;
      indices[x] = PaletteIndex(Luminance(levels[x], characteristic, linear) * scale, top);
    }
  }
}

TOLMA_CPU_CLONES void ToColourIndices(const double* __restrict colours, int groups, double scale,
                                      double top, int32_t* __restrict indices) {
  for (int g = 0; g < groups; ++g) {
    for (int j = 0; j < RowScratch::kLanes; ++j) {
      const int x = g * RowScratch::kLanes + j;
      indices[x] = PaletteIndex(colours[x] * scale, top);
    }
  }
}

// What the passes of one row need.
struct RowWriter {
  const float* L;
  const int32_t* starts1;  // column maps of the two channels
  const int32_t* starts2;
  uint8_t* row;
  int width;
  int direction;
  double characteristic;
  const PictureMapping& m;
  Calibration& cal;
  RowScratch& scratch;
  int bpp;
  int perByte;
  int ns;
  int firstShift;
  int pixelBitOffset;
};

// One set of passes per kind of picture, so that no pixel tests the mode:
// the levels of the pixels, their palette indices, then the bytes (and the
// calibration). The mapping is read into locals first: a byte store into the
// row may alias anything, and would make every pixel read it again.
template <bool kColour, bool kTwoChannels, bool kPacked, bool kCalib>
TOLMA_CPU_CLONES void WritePixels(const RowWriter& w) {
  const float* const L = w.L;
  const int32_t* const starts1 = w.starts1;
  const int32_t* const starts2 = w.starts2;
  uint8_t* const row = w.row;
  const int width = w.width;
  const int direction = w.direction;
  const PictureMapping& m = w.m;
  const double gain1 = m.gain1, bias1 = m.bias1, gain2 = m.gain2, bias2 = m.bias2;
  const int brightnessMultiplier = m.brightnessMultiplier;
  const int bpp = w.bpp, perByte = w.perByte, ns = w.ns, firstShift = w.firstShift;
  const int pixelBitOffset = w.pixelBitOffset;
  RowScratch& scratch = w.scratch;
  const int groups = scratch.Fit(width);
  double* const levels = scratch.levels.data();
  double* const colours = scratch.colours.data();

  auto sumFrom = [L](int32_t k) {
    return static_cast<double>(L[k]) + 2.0 * L[k + 1] + 2.0 * L[k + 2] + L[k + 3];
  };
  auto sum2At = [&](int x, double sum1) {
    if constexpr (kTwoChannels) return sumFrom(starts2[x]);
    if constexpr (kColour && !kTwoChannels) return sum1;
    return 0.0;
  };

  for (int x = 0; x < width; ++x) {
    const double sum1 = sumFrom(starts1[x]);
    const double sum2 = sum2At(x, sum1);
    if constexpr (kColour) {
      levels[x] = gain1 * sum1 + bias1;
      colours[x] = gain2 * sum2 + bias2;
    } else {
      levels[x] = (gain2 * sum2 + bias2) + (gain1 * sum1 + bias1);
    }
  }

  const int32_t* const indices = scratch.brightness.data();
  const int32_t* const colourIndices = scratch.colour.data();
  ToIndices(levels, groups, w.characteristic, m.brightnessScale, IndexTop(m.brightnessMax),
            scratch.brightness.data());
  if constexpr (kColour) {
    ToColourIndices(colours, groups, m.colourScale, IndexTop(m.colourMax), scratch.colour.data());
  }

  for (int x = 0; x < width; ++x) {
    const int32_t p = indices[x];
    if constexpr (kColour) {
      row[direction * x] =
          static_cast<uint8_t>((brightnessMultiplier * p + (colourIndices[x] & 7)) & 255);
    } else if constexpr (!kPacked) {
      row[direction * x] = static_cast<uint8_t>(p);
    } else {
      // Packed pixels: N-S rows fill each byte from its high bits, S-N rows
      // from its low bits.
      const int n = x + pixelBitOffset;
      const int r = n % perByte;
      uint8_t& byte = row[direction * (n * bpp / 8)];
      if (r != 0 || x == 0) {
        const int shift = r * bpp * (1 - 2 * ns) + firstShift;
        byte = static_cast<uint8_t>(byte | (p << shift));
      } else {
        byte = static_cast<uint8_t>(p << firstShift);
      }
    }
  }

  if constexpr (kCalib) {
    Calibration& cal = w.cal;
    const double linear = 1 - w.characteristic;
    for (int x = 0; x < width; ++x) {
      const auto p = static_cast<int16_t>(indices[x]);
      if (p > cal.pixelMax) cal.pixelMax = p;
      if (p < cal.pixelMin) cal.pixelMin = p;
      const double sum1 = sumFrom(starts1[x]);
      Count(cal.LevelHistogram1(), Bin(m.levelScale * sum1), 0);
      Count(cal.BrightnessHistogram(), Bin(Luminance(levels[x], w.characteristic, linear)), 51);
      if constexpr (kTwoChannels) {
        Count(cal.LevelHistogram2(), Bin(m.levelScale * sum2At(x, sum1)), 0);
      }
      if constexpr (kColour) Count(cal.ColourHistogram(), Bin(colours[x]), 0);
    }
  }
}

// Turns the run's switches, in WritePixels' order, into template arguments.
template <bool... kFixed, typename... Rest>
void Specialise(const RowWriter& w, bool next, Rest... rest) {
  if constexpr (sizeof...(Rest) == 0) {
    next ? WritePixels<kFixed..., true>(w) : WritePixels<kFixed..., false>(w);
  } else {
    next ? Specialise<kFixed..., true>(w, rest...) : Specialise<kFixed..., false>(w, rest...);
  }
}

}  // namespace

bool Decoder::EndOfLine(int64_t sample) {
  lineFill_ = 0;
  sync_.inputLineCount = F(sync_.inputLineCount + 1.0);
  front_.linePosition = F(static_cast<double>(front_.linePosition) - cfg_.lineLength);
  if (cfg_.lock == config::LockMode::LineLengthCorrected) {
    // Spread the pixels over the line length the tracked subcarrier gives.
    mapping_.pixelStep1 = F(static_cast<double>(mapping_.pixelSpan1) / front_.phaseStep);
    mapping_.pixelStep2 = F(static_cast<double>(mapping_.pixelSpan2) / front_.phaseStep);
  }
  if (trace_) {
    trace_->OnLineEnd(sample, sync_.inputLineCount, front_.phaseStep, front_.carrierPhase);
  }
  return PictureLineOutput();
}

bool Decoder::PictureLineOutput() {
  while (static_cast<double>(cfg_.yCompression) + progress_.consumedLines <= sync_.inputLineCount) {
    WriteRow();
    progress_.pictureLineCount = static_cast<int16_t>(progress_.pictureLineCount + 1);
    RequestViewUpdate();
    if (progress_.pictureLineCount == 5) {
      // Acquire with the configured coefficients, then hold far more gently.
      front_.pllCoefficient = F(1 - (1 - static_cast<double>(front_.pllCoefficient)) * 0.1);
      front_.afcCoefficient = F(front_.afcCoefficient * 0.01);
    }
    if (progress_.pictureLineCount >= ctx_.picture.maxLines) return false;
    progress_.rowPointer += progress_.rowAdvance;
    progress_.consumedLines = F(static_cast<double>(progress_.consumedLines) + cfg_.yCompression);
  }
  return true;
}

void Decoder::WriteRow() {
  const int bpp = cfg_.bitsPerPixel;
  const int ns = cfg_.northToSouth ? 1 : 0;
  const int width = ctx_.picture.pictureWidth;
  const int32_t* starts1 = columns1_.For(width, mapping_.pixelStep1, mapping_.channelOffset1);
  const int32_t* starts2 = cfg_.channelCount == 2
                               ? columns2_.For(width, mapping_.pixelStep2, mapping_.channelOffset2)
                               : nullptr;
  const RowWriter w{lineBuffer_.data(),
                    starts1,
                    starts2,
                    ctx_.picture.bits.data() + progress_.rowPointer,
                    width,
                    progress_.pixelDirection,
                    cfg_.characteristic,
                    mapping_,
                    calibration_,
                    rowScratch_,
                    bpp,
                    8 / bpp,
                    ns,
                    (8 - bpp) * ns,
                    progress_.pixelBitOffset};
  Specialise<>(w, cfg_.kind == picture::PictureKind::Colour, cfg_.channelCount == 2, bpp != 8,
               cfg_.calib);
}

void Decoder::RequestViewUpdate() {
  picture::ViewState& v = ctx_.view;
  picture::PictureStore& pic = ctx_.picture;
  const int16_t n = progress_.pictureLineCount;
  if ((n & 3) == 3 && n < v.clientHeight) {
    if (cfg_.northToSouth) {
      v.updateRect.top = static_cast<int16_t>(n - 4);
      v.updateRect.bottom = n;
      pic.firstRow = static_cast<int16_t>(pic.maxLines - n);
      v.bottomAlignLines = 0;
    } else {
      v.updateRect.bottom = static_cast<int16_t>(v.clientHeight - n + 4);
      v.updateRect.top = static_cast<int16_t>(v.clientHeight - n);
      pic.lastRow = static_cast<int16_t>(n - 1);
      v.bottomAlignLines = n;
    }
    picture::UpdateView(v, pic, ctx_.settings.zoomMode);
    ctx_.output.Invalidate(&v.updateRect);
  }
  const int16_t mask = cfg_.scrollMask;
  if (mask != 0 && (n & mask) == mask && n > v.clientHeight) {
    if (cfg_.northToSouth) {
      pic.firstRow = static_cast<int16_t>(pic.maxLines - n);
      v.bottomAlignLines = 0;
      v.centreY = 0;
    } else {
      pic.lastRow = static_cast<int16_t>(n - 1);
      v.bottomAlignLines = n;
      v.centreY = pic.maxLines;
    }
    picture::UpdateView(v, pic, ctx_.settings.zoomMode);
    ctx_.output.Invalidate(nullptr);
  }
}

}  // namespace tolma::engine
