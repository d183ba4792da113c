#pragma once

#include <cstdint>

#include "acquisition/program.h"
#include "engine/decoder_state.h"
#include "picture/view.h"
#include "platform/window.h"

namespace tolma::ui {

// What the panel shows: the four histograms of the last run with calibration
// values, and the run's channel count and picture mode.
struct HistogramSource {
  const engine::Calibration& calibration;
  int16_t channelCount = 1;
  int16_t pictureMode = 0;
};

// Command 50: the amplitude and the luminance/chrominance distributions drawn
// at once over the lower right of the client area. The panel stays until that
// area is next repainted. Sets the view's updateRect to the panel.
void DrawHistogramPanel(platform::Window& window, picture::ViewState& view,
                        const HistogramSource& source);
void DrawHistogramPanel(acquisition::Program& program);

// The close box in the panel's top right corner: a click in it repaints the
// picture under the panel.
Rect HistogramCloseBox(const picture::ViewState& view);

}  // namespace tolma::ui
