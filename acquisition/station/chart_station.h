#pragma once

#include <string>

#include "acquisition/station/chart_picture.h"

namespace tolma::acquisition {

struct Program;
struct StationEvent;

// A station that names its pictures by a schedule's charts: stand-by asks it
// at every automatic start which chart is starting, and tells it when that
// picture has ended, saved or rejected.
class ChartStation {
 public:
  virtual ~ChartStation() = default;
  virtual ChartPicture PictureStarting() = 0;
  // Where its charts go.
  virtual std::string Folder() const = 0;
  virtual void PictureEnded(Program& program) = 0;
  // Places a kept chart whose slot has a map area on the map, beside its
  // files at `base`, as far as the station can; tells the event what it wrote.
  virtual void MapChart(const Program& program, const std::string& base, StationEvent& event) = 0;
};

}  // namespace tolma::acquisition
