/*
 * Switches menu items 15 and 25 together, so both get the same state.
 */
#include "engine/manual_sync_items.h"

namespace tolma::engine {

void EnableManualSync(platform::Window& window, bool enabled) {
  for (const int id : {15, 25}) window.SetMenuItemEnabled(id, enabled);
}

}  // namespace tolma::engine
