#pragma once

#include <QImage>
#include <QRegion>

#include "platform/canvas.h"

namespace tolma::platform::qt {

// Writes the source rectangle of a bottom-up DIB into dest of an RGB32 image,
// only inside clip. Equal sizes copy pixel for pixel; otherwise each target
// pixel takes its nearest source row and column, so nothing is ever blended.
void TransferBitmap(QImage& target, const QRegion& clip, const QRect& dest, int srcX, int srcY,
                    int srcWidth, int srcHeight, const BitmapView& bitmap);

}  // namespace tolma::platform::qt
