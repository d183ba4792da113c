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

}  // namespace

bool Decoder::EndOfLine(int64_t sample) {
  if (!(front_.linePosition >= cfg_.lineLength)) return true;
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
  using picture::PictureKind;
  const float* L = lineBuffer_.data();
  uint8_t* row = ctx_.picture.bits.data() + progress_.rowPointer;
  const int width = ctx_.picture.pictureWidth;
  const int direction = progress_.pixelDirection;
  const bool colour = cfg_.kind == PictureKind::Colour;
  const bool twoChannels = cfg_.channelCount == 2;
  const double characteristic = cfg_.characteristic;
  const PictureMapping& m = mapping_;
  Calibration& cal = calibration_;

  auto sumAt = [L](double position) {
    int32_t k = TruncInt32(position);
    if (k > kLineBufferLimit) k = kLineBufferLimit;
    if (k < 0) k = 0;
    return static_cast<double>(L[k]) + 2.0 * L[k + 1] + 2.0 * L[k + 2] + L[k + 3];
  };
  auto brightnessIndex = [&m](double lum) {
    int16_t p = TruncInt16(lum * m.brightnessScale);
    if (p > m.brightnessMax) p = m.brightnessMax;
    if (p < 0) p = 0;
    return p;
  };

  const int bpp = cfg_.bitsPerPixel;
  const int perByte = 8 / bpp;
  const int ns = cfg_.northToSouth ? 1 : 0;
  const int firstShift = (8 - bpp) * ns;

  for (int x = 0; x < width; ++x) {
    const double sum1 = sumAt(x * static_cast<double>(m.pixelStep1) + m.channelOffset1);
    double sum2 = 0;
    if (twoChannels) {
      sum2 = sumAt(x * static_cast<double>(m.pixelStep2) + m.channelOffset2);
    } else if (colour) {
      sum2 = sum1;
    }

    int16_t p;
    double lum;
    double c = 0;
    if (colour) {
      double b = m.gain1 * sum1 + m.bias1;
      if (b < 0) b = 0;
      lum = std::sqrt(b) * characteristic + (1 - characteristic) * b;
      p = brightnessIndex(lum);
      c = m.gain2 * sum2 + m.bias2;
      int16_t p2 = TruncInt16(c * m.colourScale);
      if (p2 > m.colourMax) p2 = m.colourMax;
      if (p2 < 0) p2 = 0;
      row[direction * x] = static_cast<uint8_t>((m.brightnessMultiplier * p + (p2 & 7)) & 255);
    } else {
      double b = (m.gain2 * sum2 + m.bias2) + (m.gain1 * sum1 + m.bias1);
      if (b < 0) b = 0;
      lum = std::sqrt(b) * characteristic + (1 - characteristic) * b;
      p = brightnessIndex(lum);
      if (bpp == 8) {
        row[direction * x] = static_cast<uint8_t>(p);
      } else {
        // Packed pixels: N-S rows fill each byte from its high bits, S-N rows
        // from its low bits.
        const int n = x + progress_.pixelBitOffset;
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

    if (cfg_.calib) {
      if (p > cal.pixelMax) cal.pixelMax = p;
      if (p < cal.pixelMin) cal.pixelMin = p;
      Count(cal.LevelHistogram1(), Bin(m.levelScale * sum1), 0);
      Count(cal.BrightnessHistogram(), Bin(lum), 51);
      if (twoChannels) Count(cal.LevelHistogram2(), Bin(m.levelScale * sum2), 0);
      if (colour) Count(cal.ColourHistogram(), Bin(c), 0);
    }
  }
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
