// What the display controls' libraries share: the self-registration of a
// library of controls (its type library, then every class factory of the
// current module), and the stock colours a control starts with.
#pragma once

#include <afx/AfxOleRegistration.h>
#include <afx/CPropExchange.h>

namespace tqcontrols {

// The DllRegisterServer / DllUnregisterServer work of the current module
// (call AFX_MANAGE_STATE(AfxGetStaticModuleState()) first): S_OK, or
// SELFREG_E_TYPELIB when the type library step failed, SELFREG_E_CLASS when a
// class failed.
HRESULT RegisterControlServer(REFGUID libid);
HRESULT UnregisterControlServer(REFGUID libid, WORD major, WORD minor);

// After the class library's stock-property exchange: when loading from a set
// that holds no colour, the control's own start colours stand in place of
// the class library's defaults.
void UseOwnStockColorDefaults(CPropExchange* px, OLE_COLOR* backColor, OLE_COLOR backDefault, OLE_COLOR* foreColor,
                              OLE_COLOR foreDefault);

}  // namespace tqcontrols
