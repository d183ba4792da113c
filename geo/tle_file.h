#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geo/orbital_elements.h"

namespace tolma::geo {

struct TleFile {
  std::vector<OrbitalElements> sets;
  std::string error;  // the first set that was refused, with its line number
};

// The element sets of a text: three-line sets (a title line, then lines 1
// and 2) or bare two-line sets. One unreadable set refuses the file, so a
// damaged download is never half used.
TleFile ReadTleText(std::string_view text);

// A name without case, spaces, dashes or other marks: "NOAA-19" is "noaa19".
std::string FoldedName(std::string_view name);

// The set whose title matches a name without regard to case, spaces or
// dashes ("noaa19" finds "NOAA 19"); or whose catalogue number it is. Null
// when none or more than one match.
const OrbitalElements* FindSatellite(const TleFile& file, std::string_view name);

}  // namespace tolma::geo
