#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/station/chart_slots.h"
#include "acquisition/station/fax_schedule.h"

namespace tolma::acquisition {

// One saved chart as the gallery shows it, from its PNG text.
struct GalleryChart {
  std::string file;   // its name in the folder
  std::string thumb;  // "thumbs/NAME.png", empty when there is none
  std::string title;
  std::string source;
  std::string created;
  std::string comment;
  std::string map;      // the chart with the coastlines drawn on; empty when none
  std::string geoTiff;  // the chart placed on the map
};

// The charts of the station's folder (PNG files whose name starts with a
// date and that carry a Title), newest first, at most `most`.
std::vector<GalleryChart> ChartsIn(const std::string& dir, size_t most);

// The page: the charts newest first with their thumbnails, and the day's
// schedule with the missed slots marked. HTML and CSS only.
std::string GalleryPage(const FaxSchedule& schedule, const std::vector<GalleryChart>& charts,
                        const std::vector<SlotReport>& today, std::time_t now);

// DIR/index.html from the folder's charts, replaced as a whole so that a
// browser never reads half a page. An error text, or none.
std::optional<std::string> WriteGallery(const std::string& dir, const FaxSchedule& schedule,
                                        const std::vector<SlotReport>& today, std::time_t now);

}  // namespace tolma::acquisition
