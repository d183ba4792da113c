#include "engine/manual_sync_items.h"
#include "resources/command_id.h"

namespace tolma::engine {

void EnableManualSync(platform::Window& window, bool enabled) {
  for (const int id : {resources::kManualSync, resources::kRecordingManualSync})
    window.SetMenuItemEnabled(id, enabled);
}

}  // namespace tolma::engine
