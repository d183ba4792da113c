#include <cmath>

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

// What the pixel loop of one row needs.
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
  int bpp;
  int perByte;
  int ns;
  int firstShift;
  int pixelBitOffset;
};

// One loop per kind of picture, so that no pixel tests the mode. The mapping
// is read into locals first: a byte store into the row may alias anything,
// and would make every pixel read it again.
template <bool kColour, bool kTwoChannels, bool kPacked, bool kCalib>
void WritePixels(const RowWriter& w) {
  const float* const L = w.L;
  const int32_t* const starts1 = w.starts1;
  const int32_t* const starts2 = w.starts2;
  uint8_t* const row = w.row;
  const int width = w.width;
  const int direction = w.direction;
  const double characteristic = w.characteristic;
  const double linear = 1 - characteristic;
  const PictureMapping& m = w.m;
  const double gain1 = m.gain1, bias1 = m.bias1, gain2 = m.gain2, bias2 = m.bias2;
  const double brightnessScale = m.brightnessScale;
  const int16_t brightnessMax = m.brightnessMax;
  const double colourScale = m.colourScale;
  const int16_t colourMax = m.colourMax;
  const int brightnessMultiplier = m.brightnessMultiplier;
  const int bpp = w.bpp, perByte = w.perByte, ns = w.ns, firstShift = w.firstShift;
  const int pixelBitOffset = w.pixelBitOffset;

  auto sumFrom = [L](int32_t k) {
    return static_cast<double>(L[k]) + 2.0 * L[k + 1] + 2.0 * L[k + 2] + L[k + 3];
  };
  auto brightnessIndex = [&](double lum) {
    int16_t p = TruncInt16(lum * brightnessScale);
    if (p > brightnessMax) p = brightnessMax;
    if (p < 0) p = 0;
    return p;
  };

  for (int x = 0; x < width; ++x) {
    const double sum1 = sumFrom(starts1[x]);
    double sum2 = 0;
    if constexpr (kTwoChannels) {
      sum2 = sumFrom(starts2[x]);
    } else if constexpr (kColour) {
      sum2 = sum1;
    }

    int16_t p;
    double lum;
    double c = 0;
    if constexpr (kColour) {
      double b = gain1 * sum1 + bias1;
      if (b < 0) b = 0;
      lum = std::sqrt(b) * characteristic + linear * b;
      p = brightnessIndex(lum);
      c = gain2 * sum2 + bias2;
      int16_t p2 = TruncInt16(c * colourScale);
      if (p2 > colourMax) p2 = colourMax;
      if (p2 < 0) p2 = 0;
      row[direction * x] = static_cast<uint8_t>((brightnessMultiplier * p + (p2 & 7)) & 255);
    } else {
      double b = (gain2 * sum2 + bias2) + (gain1 * sum1 + bias1);
      if (b < 0) b = 0;
      lum = std::sqrt(b) * characteristic + linear * b;
      p = brightnessIndex(lum);
      if constexpr (!kPacked) {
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
      if (p > cal.pixelMax) cal.pixelMax = p;
      if (p < cal.pixelMin) cal.pixelMin = p;
      Count(cal.LevelHistogram1(), Bin(m.levelScale * sum1), 0);
      Count(cal.BrightnessHistogram(), Bin(lum), 51);
      if constexpr (kTwoChannels) Count(cal.LevelHistogram2(), Bin(m.levelScale * sum2), 0);
      if constexpr (kColour) Count(cal.ColourHistogram(), Bin(c), 0);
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
  if (cfg_.lockMode == 2) {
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
    ctx_.window.Invalidate(&v.updateRect);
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
    ctx_.window.Invalidate(nullptr);
  }
}

}  // namespace tolma::engine
