#pragma once

#include <string>

#include "acquisition/program.h"
#include "platform/canvas.h"

namespace tolma::ui {

// Zoom & Move > Chart Area...: the area of the fax chart shown, in the words
// of tolma-cli's --chart-area ("mercator:68,-35,22,45"); a bad one is told.
void ChartAreaCommand(acquisition::Program& program);

// Places the chart shown on its area where its phasing lines say it begins;
// the reason when it cannot.
std::optional<std::string> PlaceChartShown(acquisition::Program& program);

// The map over the placed chart, placed again when the picture changed, as the view shows it.
void DrawChartOverlay(platform::Canvas& canvas, acquisition::Program& program);

// " 54.33N 17.77E" for a pixel of the placed chart (dibRow 0 the bottom row).
std::string PlaceOfChartPixel(acquisition::Program& program, int column, int dibRow);

// A place as the probe shows it: " 12.34N 5.67W".
std::string PlaceText(double latitude, double longitude);

}  // namespace tolma::ui
