#include "panel_slot.h"

#include <module_data.h>

namespace plugin {

bool FirstBarLogo() {
  bool& loaded = CurrentModuleData().barLogoLoaded;
  if (loaded) return false;
  loaded = true;
  return true;
}

}  // namespace plugin
