#pragma once

#include <utility>

#include "acquisition/program.h"
#include "platform/events.h"
#include "platform/window.h"

namespace tolma::ui {

// Ways to reach every part of a picture wider or taller than the window,
// beside the double-clicks and the drag of the picture view.

// What the client area shows of the picture at the view's zoom: columns
// and rows.
int ColumnsShown(const picture::ViewState& view);
int RowsShown(const picture::ViewState& view);

// Zoom > Fit Width: the whole width of the picture in the client area, both
// axes alike, so that nothing is stretched.
void FitWidth(acquisition::Program& program);

// The wheel: each notch zooms in (up) or out by a factor of the square root
// of 2, keeping the picture point under the pointer where it is.
void ZoomAtPointer(acquisition::Program& program, int x, int y, int notches);

// A scroll bar moved to `position` (columns from the left, rows from the top).
void ScrollTo(acquisition::Program& program, platform::ScrollAxis axis, int position);

// The scroll bars of the current view, in picture pixels: the range is the
// picture's width or rows with data, the page what the client area shows.
std::pair<platform::ScrollBar, platform::ScrollBar> ScrollBarsOf(
    const picture::ViewState& view, const picture::PictureStore& picture);

}  // namespace tolma::ui
