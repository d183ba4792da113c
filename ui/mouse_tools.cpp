/*
 * Arms the picture tools and carries out their clicks. The commands keep the three tools apart
 * through probeMode, correctXMode and substituteStep, and gray the menu items of the tools that
 * are not armed. OnToolClick turns the client point into a pixel with the zoom and source offset
 * of the view, then hands it to the armed tool. Probe only reads pixels, while CorrectX and
 * Substitute change them in place, disarm themselves and ask for a repaint.
 */
#include "ui/mouse_tools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/numeric.h"
#include "resources/command_id.h"
#include "ui/correct_x.h"
#include "ui/map_overlay_commands.h"
#include "ui/picture_rows.h"

namespace tolma::ui {
namespace {

using platform::Cursor;
using enum resources::CommandId;

int16_t I16(int v) {
  return static_cast<int16_t>(v);
}

// Clicks beside the picture give its nearest edge pixel.
int ColumnAt(const acquisition::Program& p, int x) {
  // At zoomX 2 and srcX 100, a click at x 50 gives column 25 + 100 = 125.
  const int c = TruncInt16(x / static_cast<double>(p.view.zoomX)) + p.view.srcX;
  return std::min(std::max(c, 0), p.picture.pictureWidth - 1);
}

// A DIB row: 0 is the bottom row.
int RowAt(const acquisition::Program& p, int y) {
  const picture::ViewState& v = p.view;
  // Screen y grows downwards and DIB rows upwards, so the distance is taken from the last screen
  // row of the picture. With destTop 0, destHeight 400, zoomY 2 and srcY 10, y 399 gives row 10
  // and y 1 gives 398 / 2 + 10 = 209.
  const int r =
      TruncInt16((v.destTop + v.destHeight - 1 - y) / static_cast<double>(v.zoomY)) + v.srcY;
  return std::max(std::min(r, p.picture.linesInPicture - 1), 0);
}

// Both are needed: PictureView::ShowCursor sets the cursor from cursorState at each mouse move, so
// a stale state would bring the tool's cursor back.
void Disarmed(acquisition::Program& p) {
  p.window.SetCursor(Cursor::Arrow);
  p.view.cursorState = 0;
}

// A tool laid down gives the other two tools back.
void DisarmCorrectX(acquisition::Program& p, ToolState& tools) {
  tools.correctXMode = 0;
  p.window.SetMenuItemChecked(kCorrectX, false);
  p.window.SetMenuItemEnabled(kProbeCursor, true);
  p.window.SetMenuItemEnabled(kSubstituteLine, true);
  Disarmed(p);
}

void DisarmSubstitute(acquisition::Program& p, ToolState& tools) {
  // Only the step is reset; substituteTarget stays, because Substitute still needs it for the
  // repaint after disarming.
  tools.substituteStep = 0;
  p.window.SetMenuItemChecked(kSubstituteLine, false);
  p.window.SetMenuItemEnabled(kProbeCursor, true);
  p.window.SetMenuItemEnabled(kCorrectX, true);
  Disarmed(p);
}

void Probe(acquisition::Program& p, int px, int py, int x, int y) {
  picture::PictureStore& s = p.picture;
  // Rows 0 to py have to be there, which makes py + 1 rows.
  const uint8_t* rows = LockRows(s, py + 1);
  if (rows == nullptr) return;
  const int value = PackedPixel(rows + static_cast<int64_t>(py) * s.rowStride, px, s.bitsPerPixel);
  const picture::RgbQuad c = s.colourTable[static_cast<size_t>(value)];
  // The weights add up to 1, so white gives 1 and black 0.
  const float w = F((0.11 * c.blue + 0.59 * c.green + 0.3 * c.red) * (1.0 / 255));
  char text[64];
  std::snprintf(text, sizeof text, "x%4d y%4d w%5f", px, py, static_cast<double>(w));
  // The cut leaves three decimals while x and y have at most four digits: grey 128 prints as
  // 0.501961 and shows as 0.501.
  const std::string_view shown = std::string_view(text).substr(0, 18);
  const picture::ViewState& v = p.view;
  // Keeps room for the text near the right and bottom edges: in an 800 by 600 client area, a click
  // at (790, 590) draws at (650, 575).
  const int tx = std::min(x, v.clientWidth - 150);
  const int ty = std::min(y, v.clientHeight - 25);
  p.window.DrawNow(Rect{0, 0, v.clientWidth, v.clientHeight},
                   [&](platform::Canvas& canvas) { canvas.TextOut(tx, ty, shown); });
  if (const std::string place = PlaceOfPixel(p, px, py); !place.empty())
    p.window.SetStatusText("Probe x" + std::to_string(px) + " y" + std::to_string(py) + ":" +
                           place);
}

void CorrectX(acquisition::Program& p, ToolState& tools, int x) {
  picture::PictureStore& s = p.picture;
  // The clicked column itself stays at the end of its line, so the cut lies one column after it.
  const int cut = ColumnAt(p, x) + 1;
  p.window.SetCursor(Cursor::Wait);
  if (uint8_t* rows = LockRows(s, s.linesInPicture)) {
    ShiftLineStarts(rows, s.linesInPicture, s.rowStride, s.pictureWidth, s.bitsPerPixel, cut);
    // The top row has no successor to take its end from.
    s.header.biHeight -= 1;
    // The line count, image size, last row and bottom alignment all have to follow the lost row,
    // and before UpdateView below works out the view from them. When LockRows gives nothing, none
    // of them changes.
    s.linesInPicture = I16(s.header.biHeight);
    s.header.biSizeImage = static_cast<uint32_t>(s.header.biHeight * s.rowStride);
    s.lastRow = I16(s.lastRow - 1);
    if (p.view.bottomAlignLines != 0) p.view.bottomAlignLines = I16(p.view.bottomAlignLines - 1);
  }
  DisarmCorrectX(p, tools);
  picture::UpdateView(p.view, s, p.settings.zoomMode);
  p.window.Invalidate(nullptr);
}

// The band of the client area that shows picture row `row`.
Rect RowBand(const picture::ViewState& v, int row) {
  // With destTop 0, destHeight 400, srcY 10 and zoom 2, row 10 covers screen rows 398 and 399. At
  // zoom 0.5 the truncated height would be 0, an empty band, so it is set to 1; rows 12 and 13
  // then both give screen row 398.
  const double zy = v.zoomY;
  const int bottom = v.destTop + v.destHeight;
  int top = bottom - TruncInt16((row - v.srcY + 1) * zy);
  int height = TruncInt16(zy);
  if (zy < 1) {  // reduced: two rows share one screen row
    top = bottom - 1 - TruncInt16((row - v.srcY) * zy);
    height = 1;
  }
  return Rect{0, I16(top), v.clientWidth, I16(top + height)};
}

void Substitute(acquisition::Program& p, ToolState& tools, int py) {
  picture::PictureStore& s = p.picture;
  if (uint8_t* rows = LockRows(s, std::max<int>(py, tools.substituteTarget) + 1)) {
    // Both clicks may pick the same row, so source and target can overlap; memmove allows that.
    std::memmove(rows + static_cast<int64_t>(tools.substituteTarget) * s.rowStride,
                 rows + static_cast<int64_t>(py) * s.rowStride, static_cast<size_t>(s.rowStride));
  }
  DisarmSubstitute(p, tools);
  // One row changed and the view did not move, so repainting its band is enough.
  p.view.updateRect = RowBand(p.view, tools.substituteTarget);
  p.window.Invalidate(&p.view.updateRect);
}

}  // namespace

// Only cursorState is set here; the cursor itself changes when the mouse next moves over the
// picture. Without a picture the command can only switch off, and it leaves the other two tools'
// items as they are.
void ProbeCursorCommand(acquisition::Program& p, ToolState& tools) {
  platform::Window& w = p.window;
  const bool picture = p.picture.pictureValid != 0;
  if (p.view.probeMode != 0 || !picture) {
    w.SetMenuItemChecked(kProbeCursor, false);
    if (picture) {
      w.SetMenuItemEnabled(kCorrectX, true);
      w.SetMenuItemEnabled(kSubstituteLine, true);
    }
    p.view.probeMode = 0;
    p.view.cursorState = 0;
    return;
  }
  if (tools.correctXMode != 0 || tools.substituteStep != 0) return;
  w.SetMenuItemChecked(kProbeCursor, true);
  w.SetMenuItemEnabled(kCorrectX, false);
  w.SetMenuItemEnabled(kSubstituteLine, false);
  p.view.probeMode = 1;
  p.view.cursorState = 2;
}

void CorrectXCommand(acquisition::Program& p, ToolState& tools) {
  platform::Window& w = p.window;
  if (tools.correctXMode != 0) {
    DisarmCorrectX(p, tools);
    return;
  }
  if (p.picture.pictureValid == 0 || p.view.probeMode != 0 || tools.substituteStep != 0) return;
  tools.correctXMode = 1;
  w.SetMenuItemChecked(kCorrectX, true);
  w.SetMenuItemEnabled(kProbeCursor, false);
  w.SetMenuItemEnabled(kSubstituteLine, false);
  w.SetCursor(Cursor::Cut);
  p.view.cursorState = 3;
}

void SubstituteLineCommand(acquisition::Program& p, ToolState& tools) {
  platform::Window& w = p.window;
  if (tools.substituteStep != 0) {
    DisarmSubstitute(p, tools);
    return;
  }
  if (p.picture.pictureValid == 0 || p.view.probeMode != 0 || tools.correctXMode != 0) return;
  tools.substituteStep = 1;
  w.SetMenuItemChecked(kSubstituteLine, true);
  w.SetMenuItemEnabled(kProbeCursor, false);
  w.SetMenuItemEnabled(kCorrectX, false);
  // Both rows are picked with the crosshair, which shows the row exactly.
  w.SetCursor(Cursor::Probe);
  p.view.cursorState = 2;
}

void OnToolClick(acquisition::Program& p, ToolState& tools, int x, int y) {
  if (p.run.status.runMode != 0) return;
  if (tools.correctXMode != 0) {
    if (p.view.probeMode == 0 && p.picture.linesInPicture > 0) CorrectX(p, tools, x);
    return;
  }
  const int px = ColumnAt(p, x);
  const int py = RowAt(p, y);
  if (p.view.probeMode != 0) {
    // The place is kept in probePlace as well as shown, and becomes empty when the map gives none,
    // so no older place is left behind.
    if (tools.substituteStep == 0) {
      Probe(p, px, py, x, y);
      const std::string place = PlaceOfPixel(p, px, py);
      tools.probePlace =
          place.empty() ? ""
                        : "Probe x" + std::to_string(px) + " y" + std::to_string(py) + ":" + place;
    }
    return;
  }
  // The first click picks the row to be overwritten, the second the row that is copied over it.
  if (tools.substituteStep == 1) {
    tools.substituteTarget = I16(py);
    tools.substituteStep = 2;
  } else if (tools.substituteStep == 2) {
    Substitute(p, tools, py);
  }
}

}  // namespace tolma::ui
