/*
 * Flags the bar logo as loaded per module and flips the host's curve mode.
 */
#include "panel_slot.h"

#include <module_data.h>

namespace plugin {

bool FirstBarLogo() {
  bool& loaded = CurrentModuleData().barLogoLoaded;
  if (loaded) return false;
  loaded = true;
  return true;
}

void ToggleHostCurveMode(IEqHost* host) {
  if (!host) return;
  short mode = 0;
  host->GetEqCurveMode(&mode);
  // Any nonzero mode goes back to 0.
  host->SetEqCurveMode(mode == 0 ? 1 : 0);
}

}  // namespace plugin
