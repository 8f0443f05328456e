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

}  // namespace plugin
