// The LED indicator library: its module object, its type library and the
// entry points of an in-process server.
#include <afx/AfxOleRegistration.h>
#include <afx/COleControlModule.h>
#include <afx/COleObjectFactory.h>
#include <afx/ModuleState.h>
#include <control_server.h>
#include <tqlamp_ids.h>

namespace {

const AFX_TYPELIB_INTERFACE kInterfaces[] = {{&DIID__DTqlamp, "_DTqlamp"}, {&DIID__DTqlampEvents, "_DTqlampEvents"}};
const AFX_TYPELIB_DESC kTypeLib = {&LIBID_TQLAMPLib, 1, 0, "tqlamp OLE Control module", kInterfaces, 2};
AfxOleTypeLibEntry g_typeLib(&kTypeLib);

COleControlModule theModule("tqlamp");

}  // namespace

#define TQLAMP_EXPORT extern "C" __attribute__((visibility("default")))

TQLAMP_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return tqcontrols::RegisterControlServer(LIBID_TQLAMPLib);
}

TQLAMP_EXPORT HRESULT DllUnregisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return tqcontrols::UnregisterControlServer(LIBID_TQLAMPLib, 1, 0);
}

TQLAMP_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, riid, ppv);
}

TQLAMP_EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}
