#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "acquisition/picture_bitmap.h"
#include "fuzz/fuzz_inputs.h"
#include "picture/bmp_file.h"
#include "picture/bmp_load.h"
#include "picture/picture_store.h"
#include "platform/headless/rgb_canvas.h"

namespace tolma::fuzz {
namespace {

// A small pixel block, so that "too large" is reachable with small inputs.
constexpr int16_t kBitmapKBytes = 64;
constexpr int kCanvasSide = 64;

// Unscaled at both corners, where the first and the last bytes of the rows
// are read, then the whole picture scaled into the canvas.
void DrawPicture(const platform::BitmapView& bitmap) {
  platform::headless::RgbCanvas canvas(kCanvasSide, kCanvasSide);
  const int w = std::min(bitmap.width, kCanvasSide);
  const int h = std::min(bitmap.height, kCanvasSide);
  const Rect corner{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
  canvas.DrawBitmap(corner, 0, 0, w, h, bitmap);
  canvas.DrawBitmap(corner, bitmap.width - w, bitmap.height - h, w, h, bitmap);
  canvas.DrawBitmap(Rect{0, 0, kCanvasSide, kCanvasSide}, 0, 0, bitmap.width, bitmap.height,
                    bitmap);
}

}  // namespace

int FuzzBitmapLoad(const uint8_t* data, size_t size) {
  picture::PictureStore store = picture::CreatePictureStore(kBitmapKBytes);
  picture::BmpFileHeader fileHeader;
  if (picture::LoadBitmapBytes(std::span(data, size), store, fileHeader) !=
      picture::LoadOutcome::Loaded) {
    return 0;
  }
  const std::vector<uint8_t> saved = picture::EncodeBitmapFile(store, fileHeader);
  DrawPicture(acquisition::BitmapOf(store));
  // What the program saves it must load again, and save as the same bytes.
  picture::PictureStore again = picture::CreatePictureStore(kBitmapKBytes);
  picture::BmpFileHeader againHeader;
  if (picture::LoadBitmapBytes(saved, again, againHeader) != picture::LoadOutcome::Loaded ||
      picture::EncodeBitmapFile(again, againHeader) != saved) {
    std::fputs("FuzzBitmapLoad: the saved picture does not load as itself\n", stderr);
    std::abort();
  }
  return 0;
}

}  // namespace tolma::fuzz
