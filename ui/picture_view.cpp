/*
 * Shows the picture in the client area and moves or zooms it. Sizing, dragging and double-clicking
 * change the centre, zoom or client size in the shared ViewState, let UpdateView work out the
 * visible rectangle and then invalidate the window; Paint draws from the result. The Zoom menu
 * goes through OnDoubleClick, so mouse and menu follow the same rules.
 */
#include "ui/picture_view.h"

#include "acquisition/picture_bitmap.h"
#include "base/numeric.h"
#include "picture/view.h"
#include "platform/pens.h"
#include "resources/command_id.h"
#include "ui/view_navigation.h"

namespace tolma::ui {
namespace {

// The mouse tools store 2 for the probe and 3 for Correct x; a state without a case of its own
// gives the arrow.
platform::Cursor CursorOf(int16_t state) {
  switch (state) {
    case 1:
      return platform::Cursor::Wait;
    case 2:
      return platform::Cursor::Probe;
    case 3:
      return platform::Cursor::Cut;
    default:
      return platform::Cursor::Arrow;
  }
}

}  // namespace

void PictureView::ShowCursor() {
  program_.window.SetCursor(CursorOf(program_.view.cursorState));
}

// The client size is kept in multiples of 4.
void PictureView::OnSize(int width, int height) {
  picture::ViewState& v = program_.view;
  // Rounded up, so the area is never smaller than the window: 801 becomes 804, while 800 stays.
  v.clientWidth = static_cast<int16_t>((width + 3) / 4 * 4);
  v.clientHeight = static_cast<int16_t>((height + 3) / 4 * 4);
  picture::UpdateView(v, program_.picture, program_.settings.zoomMode);
  program_.window.Invalidate(nullptr);
  v.updateRect.right = v.clientWidth;
}

void PictureView::Paint(platform::Canvas& canvas) {
  const picture::ViewState& v = program_.view;
  const picture::PictureStore& p = program_.picture;
  // Every change of the view ends in a repaint: the scroll bars follow it here.
  const auto [across, down] = ScrollBarsOf(v, p);
  program_.window.SetScrollBars(across, down);
  canvas.SelectPen(platform::kPenGrey);
  canvas.SelectBrush(platform::kBrushGrey);
  if (v.destWidth < v.clientWidth) canvas.Rectangle(v.destWidth, 0, v.clientWidth, v.clientHeight);
  if (v.destHeight < v.clientHeight) {
    // With destTop above 0 the free space lies over the picture, otherwise under it.
    if (v.destTop != 0) {
      canvas.Rectangle(0, 0, v.clientWidth, v.destTop);
    } else {
      canvas.Rectangle(0, v.destHeight, v.clientWidth, v.clientHeight);
    }
  }
  // Comes after the grey, so that an empty view is still painted over.
  if (v.destWidth == 0 || v.destHeight == 0 || p.bits.empty()) return;

  const Rect dest{0, v.destTop, v.destWidth, static_cast<int16_t>(v.destTop + v.destHeight)};
  // At zoom 1 the source has the same size in pixels as the target. Otherwise the source size is
  // the number of columns and rows shown, and DrawBitmap scales them to dest.
  if (v.zoomX == 1.0f && v.zoomY == 1.0f) {
    canvas.DrawBitmap(dest, v.srcX, v.srcY, v.destWidth, v.destHeight, acquisition::BitmapOf(p));
    return;
  }
  // Reducing a large picture takes a moment; the wait cursor says so.
  const bool reduced = program_.settings.zoomMode != 0 && (v.zoomX < 1.0f || v.zoomY < 1.0f);
  if (reduced) program_.window.SetCursor(platform::Cursor::Wait);
  canvas.DrawBitmap(dest, v.srcX, v.srcY, ColumnsShown(v), RowsShown(v), acquisition::BitmapOf(p));
  if (reduced) ShowCursor();
}

// Dragging and zooming only move the view, so they work during runs too:
// the whole of an arriving picture can be looked at.
void PictureView::OnMouseMove(int x, int y, bool rightButtonHeld) {
  ShowCursor();
  picture::ViewState& v = program_.view;
  // The anchor is the last position without the right button, so a drag starts where the mouse
  // was. Adding up single steps would lose the fractions: at zoom 4, one-pixel moves would each
  // truncate to 0 columns.
  if (rightButtonHeld) {
    // Each move is measured from the anchor, so the picture follows the mouse.
    v.centreX = static_cast<int16_t>(
        v.anchorCentreX - TruncInt16((x - v.anchorMouseX) / static_cast<double>(v.zoomX)));
    // The sign differs from that of centreX because picture rows count from the bottom. At zoom 2,
    // dragging 20 pixels right and down takes 10 from centreX and adds 10 to centreY.
    v.centreY = static_cast<int16_t>(
        v.anchorCentreY + TruncInt16((y - v.anchorMouseY) / static_cast<double>(v.zoomY)));
    picture::UpdateView(v, program_.picture, program_.settings.zoomMode);
    program_.window.Invalidate(nullptr);
    return;
  }
  v.anchorMouseX = static_cast<int16_t>(x);
  v.anchorMouseY = static_cast<int16_t>(y);
  v.anchorCentreX = v.centreX;
  v.anchorCentreY = v.centreY;
}

void PictureView::OnDoubleClick(platform::MouseButton button, int x, int y,
                                platform::KeyModifiers keys) {
  picture::ViewState& v = program_.view;
  const int16_t zoomMode = program_.settings.zoomMode;
  v.anchorMouseX = static_cast<int16_t>(x);
  v.anchorMouseY = static_cast<int16_t>(y - v.destTop);
  // Uses the old zoom, so it has to come before zoomX and zoomY change. At zoom 2 and destWidth
  // 800, a click at x 600 moves the centre (600 - 400) / 2 = 100 columns to the right.
  v.centreX = static_cast<int16_t>(
      v.centreX + TruncInt16((x - v.destWidth / 2) / static_cast<double>(v.zoomX)));
  v.centreY = static_cast<int16_t>(
      v.centreY - TruncInt16(((y - v.destTop) - v.destHeight / 2) / static_cast<double>(v.zoomY)));

  // A left double-click without keys keeps these values and so returns to full size.
  float zx = 1, zy = 1;
  if (button == platform::MouseButton::Left) {
    // From zoomMode 3 on, only 8-bit pictures are enlarged this way; others go to zoom 1 whatever
    // keys are held. With both keys, Shift wins because it is tested last.
    if (zoomMode < 3 || program_.picture.header.biBitCount == 8) {
      if (keys.control) zx = zy = 2;
      if (keys.shift) zx = zy = 4;
    }
  } else {
    // From zoomMode 4 on nothing is reduced: the plain click gives zoom 1, and Shift doubles the
    // width instead of halving the height.
    if (zoomMode < 4) zx = zy = 0.5f;
    if (keys.control) {
      zx = 2;
      zy = 1;
    }
    if (keys.shift) {
      zx = zoomMode < 4 ? 1.0f : 2.0f;
      zy = zoomMode < 4 ? 0.5f : 1.0f;
    }
  }
  v.zoomX = zx;
  v.zoomY = zy;
  picture::UpdateView(v, program_.picture, zoomMode);
  // Taken after UpdateView, so that the next drag starts from the centre as that call left it.
  v.anchorCentreX = v.centreX;
  v.anchorCentreY = v.centreY;
  program_.window.Invalidate(nullptr);
  // A run keeps its cursor and its menu; the probe is off during runs anyway.
  if (program_.run.status.runMode != 0) return;
  // The probe ends with a zoom outside a run; its flag is cleared first so that the menu update
  // finds it off.
  v.probeMode = 0;
  v.cursorState = 0;
  program_.updateMenuState();
}

// The limits of OnDoubleClick hold here too, so the items for zoom 2 and 4 can end at zoom 1.
void PictureView::ZoomCommand(int id) {
  using platform::MouseButton;
  using enum resources::CommandId;
  const picture::ViewState& v = program_.view;
  const int x = v.destWidth / 2;
  const int y = v.destHeight / 2;
  switch (id) {
    case kZoom1:
      OnDoubleClick(MouseButton::Left, x, y, {});
      break;
    case kZoom2:
      OnDoubleClick(MouseButton::Left, x, y, {true, false});
      break;
    case kZoom4:
      OnDoubleClick(MouseButton::Left, x, y, {false, true});
      break;
    case kZoomHalf:
      OnDoubleClick(MouseButton::Right, x, y, {});
      break;
    case kZoomX2:
      OnDoubleClick(MouseButton::Right, x, y, {true, false});
      break;
    case kZoomYHalf:
      OnDoubleClick(MouseButton::Right, x, y, {false, true});
      break;
    default:
      break;
  }
}

}  // namespace tolma::ui
