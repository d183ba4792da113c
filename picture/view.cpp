/*
 * Fits the shown part of the picture to the window: target size first, then the source corner
 * around the wanted centre, then limits from the picture's size and filled rows. The centre is
 * recomputed last, so the next call starts from the position really shown.
 */
#include "picture/view.h"

#include <algorithm>

#include "base/numeric.h"

namespace tolma::picture {
namespace {

int16_t I16(int v) {
  return static_cast<int16_t>(v);
}

}  // namespace

void UpdateView(ViewState& v, const PictureStore& p, int16_t zoomMode) {
  const double zx = v.zoomX;
  const double zy = v.zoomY;
  v.destTop = v.bottomAlignLines != 0 ? I16(v.clientHeight - TruncInt16(v.bottomAlignLines * zy))
                                      : int16_t{0};
  if (v.destTop < 0) v.destTop = 0;

  v.destWidth = std::min<int16_t>(v.clientWidth, TruncInt16(p.pictureWidth * zx));

  v.destHeight = I16(v.clientHeight - v.destTop);
  if (v.destHeight < 0) v.destHeight = 0;
  v.destHeight = std::min<int16_t>(v.destHeight, TruncInt16(p.maxLines * zy));

  v.srcX = I16(v.centreX - TruncInt16(v.destWidth / (zx * 2)));
  v.srcY = I16(v.centreY - TruncInt16(v.destHeight / (zy * 2)));

  v.srcX = std::min<int16_t>(v.srcX, I16(p.pictureWidth - TruncInt16(v.destWidth / zx)));
  if (v.srcX < 0) v.srcX = 0;
  if (zoomMode != 0 && v.zoomY < 1.0f) v.srcX = 0;

  const int16_t rowsShown = TruncInt16(v.destHeight / zy);
  v.srcY = std::min<int16_t>(v.srcY, I16(p.maxLines - rowsShown));
  if (v.srcY < 0) v.srcY = 0;
  v.srcY = std::min<int16_t>(v.srcY, I16(p.lastRow - rowsShown));
  // This limit comes last and wins when fewer rows are filled than fit: with rows 0 to 299 and
  // room for 700, srcY goes from -401 to 0.
  if (v.srcY < p.firstRow) v.srcY = p.firstRow;

  v.destHeight = std::min<int16_t>(v.destHeight, TruncInt16((p.lastRow - p.firstRow + 1) * zy));

  if (v.zoomY < 1.0f && v.destHeight < v.clientHeight && zoomMode > 1) {
    // With 300 rows at zoom 0.5, 150 pixels are drawn; in a 700-pixel window they start at 550.
    v.destTop = I16(v.clientHeight - v.destHeight);
  }

  v.centreX = I16(TruncInt16(v.destWidth / (zx * 2)) + v.srcX);
  v.centreY = I16(TruncInt16(v.destHeight / (zy * 2)) + v.srcY);
}

}  // namespace tolma::picture
