#pragma once

#include <cstdint>

namespace tolma::picture {

// How a picture mode stores its pixels. Modes with bit 0 or 1 set are colour;
// 4 is one bit and 8 four bits per pixel; every other mode is 8-bit grey.
enum class PictureKind { Grey, Colour, OneBit, FourBit };

inline PictureKind KindOfMode(int16_t pictureMode) {
  if ((pictureMode & 3) != 0) return PictureKind::Colour;
  if (pictureMode == 4) return PictureKind::OneBit;
  if (pictureMode == 8) return PictureKind::FourBit;
  return PictureKind::Grey;
}

inline int BitsPerPixelOf(PictureKind kind) {
  switch (kind) {
    case PictureKind::OneBit:
      return 1;
    case PictureKind::FourBit:
      return 4;
    default:
      return 8;
  }
}

// Colours the palette of a kind uses (the header's biClrUsed).
inline uint32_t ColoursUsed(PictureKind kind) {
  switch (kind) {
    case PictureKind::Grey:
      return 200;
    case PictureKind::Colour:
      return 224;
    case PictureKind::OneBit:
      return 2;
    case PictureKind::FourBit:
      return 16;
  }
  return 0;
}

}  // namespace tolma::picture
