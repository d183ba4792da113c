#pragma once

#include <string>

#include "acquisition/program.h"
#include "platform/canvas.h"

namespace tolma::ui {

// Zoom & Move > Orbit (TLE)...: reads the element sets of a chosen file and
// takes the satellite the recording's name names, else the only one.
void LoadOrbitCommand(acquisition::Program& program);

// Zoom & Move > Map Overlay: shows or hides coastlines, borders and the
// graticule over an APT picture, placed from the orbit and the recording's
// time (the date and time in its name, else its modification time less its
// length).
void MapOverlayCommand(acquisition::Program& program);

// The Zoom & Move map items: Map Overlay, Orbit (TLE)... and Chart Area....
void MapMenuCommand(acquisition::Program& program, int id);

// Draws the map over the picture as the view shows it; nothing while hidden.
void DrawMapOverlay(platform::Canvas& canvas, acquisition::Program& program);

// " 54.33N 17.77E" for a picture pixel (dibRow 0 the bottom row) while the
// map is shown, else empty.
std::string PlaceOfPixel(acquisition::Program& program, int column, int dibRow);

}  // namespace tolma::ui
