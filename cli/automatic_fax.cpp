/*
 * Adjusts a copy of the given parameters for an automatic fax run and asks the acquisition scan
 * about phasing.
 */
#include "cli/automatic_fax.h"

#include "acquisition/decoder_choice.h"
#include "acquisition/fax_scan.h"

namespace tolma::cli {

Parameters AutomaticFax(const DecodeOptions& options, const Parameters& given) {
  Parameters p = given;
  p.parameters.fmMode = 1;
  // Only a sync mode of 0 is replaced; one already chosen stays.
  if (p.parameters.faxSyncMode == 0) p.parameters.faxSyncMode = 1;
  if (!SetsByName(options.changes, "pixelsPerLine"))
    p.parameters.pixelsPerLine = acquisition::kIoc576Pixels;
  return p;
}

bool HoldsFax(const std::string& path, const Parameters& parameters) {
  return acquisition::HoldsFax(path, parameters.parameters);
}

}  // namespace tolma::cli
