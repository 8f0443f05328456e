#include "panel_slot.h"

namespace plugin {

namespace {
bool g_barLogoLoaded = false;
}  // namespace

bool FirstBarLogo() {
  if (g_barLogoLoaded) return false;
  g_barLogoLoaded = true;
  return true;
}

void ToggleHostCurveMode(IEqHost* host) {
  if (!host) return;
  short mode = 0;
  host->GetEqCurveMode(&mode);
  host->SetEqCurveMode(mode == 0 ? 1 : 0);
}

}  // namespace plugin
