// The level meter library: its module object, its type library and the
// entry points of an in-process server.
#include <afx/AfxOleRegistration.h>
#include <afx/COleControlModule.h>
#include <afx/COleObjectFactory.h>
#include <afx/ModuleState.h>
#include <control_server.h>
#include <tqgauge_ids.h>

namespace {

const AFX_TYPELIB_INTERFACE kInterfaces[] = {{&DIID__DTqgauge, "_DTqgauge"}, {&DIID__DTqgaugeEvents, "_DTqgaugeEvents"}};
const AFX_TYPELIB_DESC kTypeLib = {&LIBID_TQGAUGELib, 1, 0, "tqgauge OLE Control module", kInterfaces, 2};
AfxOleTypeLibEntry g_typeLib(&kTypeLib);

COleControlModule theModule("tqgauge");

}  // namespace

#define TQGAUGE_EXPORT extern "C" __attribute__((visibility("default")))

TQGAUGE_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return tqcontrols::RegisterControlServer(LIBID_TQGAUGELib);
}

TQGAUGE_EXPORT HRESULT DllUnregisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return tqcontrols::UnregisterControlServer(LIBID_TQGAUGELib, 1, 0);
}

TQGAUGE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, riid, ppv);
}

TQGAUGE_EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}
