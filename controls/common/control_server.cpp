/*
 * Registers or unregisters a module's type library and class factories, and gives a loading
 * control its own start colours. Both registration functions stop at the first failing step, so
 * the classes are left untouched when the type library step fails.
 */
#include "control_server.h"

#include <afx/COleObjectFactory.h>
#include <afx/ModuleState.h>

#include <string>

namespace tqcontrols {

HRESULT RegisterControlServer(REFGUID libid) {
  if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), libid)) return SELFREG_E_TYPELIB;
  if (!COleObjectFactory::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
  return S_OK;
}

HRESULT UnregisterControlServer(REFGUID libid, WORD major, WORD minor) {
  if (!AfxOleUnregisterTypeLib(libid, major, minor)) return SELFREG_E_TYPELIB;
  if (!COleObjectFactory::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
  return S_OK;
}

void UseOwnStockColorDefaults(CPropExchange* px, OLE_COLOR* backColor, OLE_COLOR backDefault, OLE_COLOR* foreColor,
                              OLE_COLOR foreDefault) {
  if (!px->IsLoading()) return;
  std::string text;
  // GetText only tests whether the colour was stored, and its text is dropped. A null pointer
  // skips that colour.
  if (backColor && !px->GetText("BackColor", &text)) *backColor = backDefault;
  if (foreColor && !px->GetText("ForeColor", &text)) *foreColor = foreDefault;
}

}  // namespace tqcontrols
