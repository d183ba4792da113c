/*
 * Gives each kind of picture its fixed colours. One loop turns each index in use into a grey or a
 * tinted brightness step, clamps it to bytes and stores it in the colour table. The logical
 * palette is rebuilt last because it copies the entries just written.
 */
#include "picture/palette.h"

#include "base/numeric.h"

namespace tolma::picture {
namespace {

// Saturates before narrowing: step 27 with a shift of 5 gives 259.88, which would wrap to 3 as a
// byte.
uint8_t Channel(double v) {
  if (v < 0) v = 0;
  if (v > 255) v = 255;
  return static_cast<uint8_t>(TruncInt16(v));
}

RgbQuad Grey(double v) {
  const uint8_t g = Channel(v);
  return RgbQuad{g, g, g, 0};
}

}  // namespace

RgbQuad ColourEntry(int i, int j, float colorAmp) {
  const double base = 9.44 * i;
  // The tint fades in over the first ten steps: step 5 has half of colorAmp, step 0 none.
  const double saturation = i < 10 ? 0.1 * i : 1.0;
  const double k = saturation * colorAmp;
  double red = base, green = base, blue = base, shift = 0;
  // Each boost is paid for by a shift of 0.3 R + 0.59 G + 0.11 B, so every
  // colour keeps the luminance of its grey step.
  switch (j) {
    case 1:
      red += 40 * k;
      shift -= 12 * k;
      break;
    case 2:
      red += 45 * k;
      shift -= 13.5 * k;
      green += 28 * k;
      shift -= 16.52 * k;
      break;
    case 3:
      green += 32 * k;
      shift -= 18.88 * k;
      break;
    case 4:
      green += 32 * k;
      shift -= 18.88 * k;
      blue += 40 * k;
      shift -= 4.4 * k;
      break;
    case 5:
      blue += 40 * k;
      shift -= 4.4 * k;
      green += 12 * k;
      shift -= 7.08 * k;
      break;
    case 6:
      blue += 80 * k;
      shift -= 8.8 * k;
      green += 12 * k;
      shift -= 7.08 * k;
      break;
    case 7:
      shift += 5;
      break;
    default:
      break;
  }
  return RgbQuad{Channel(blue + shift), Channel(green + shift), Channel(red + shift), 0};
}

void FillRunPalette(PictureStore& store, PictureKind kind, float colorAmp) {
  const uint32_t count = ColoursUsed(kind);
  for (uint32_t i = 0; i < count; ++i) {
    RgbQuad q;
    switch (kind) {
      case PictureKind::Grey:
        q = Grey(i * 256 * 0.005);
        break;
      case PictureKind::OneBit:
        q = Grey(255.0 * i);
        break;
      case PictureKind::FourBit:
        q = Grey(17.0 * i);
        break;
      case PictureKind::Colour:
        // Index 83 becomes step 10, colour 3; the 224 entries make 28 steps of eight colours.
        q = ColourEntry(static_cast<int>(i / 8), static_cast<int>(i % 8), colorAmp);
        break;
    }
    store.colourTable[i] = q;
  }
  PaletteFromColourTable(store, count);
}

}  // namespace tolma::picture
