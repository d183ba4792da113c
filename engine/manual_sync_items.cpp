/*
 * Passes one enabled state to both Manual Sync menu items, so that they change together.
 */
#include "engine/manual_sync_items.h"
#include "resources/command_id.h"

namespace tolma::engine {

void EnableManualSync(platform::DecoderOutput& output, bool enabled) {
  for (const int id : {resources::kManualSync, resources::kRecordingManualSync})
    output.SetMenuItemEnabled(id, enabled);
}

}  // namespace tolma::engine
