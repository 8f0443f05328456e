// One declaration makes a library an in-process COM server:
//
//   plugin::SingleClassServer g_server(CLSID_Mine, "Tessra EQ for Mine", "mine.dll", &CreateMine);
//   PLUGIN_COM_SERVER(g_server)
//
// PLUGIN_COM_SERVER defines the library's four exported entry points
// (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer);
// each makes the library's own module state current, asks the server and
// restores the caller's state. The server is any plugin::ComServer: one class
// behind one factory (single_class_server.h), or a library of controls. It
// must have nothing to destroy: the program's exit may still ask a library
// DllCanUnloadNow after the library's static objects have been destroyed.
#pragma once

#include <afx/ModuleState.h>
#include <win32/com_core.h>

#include <type_traits>

namespace plugin {

// What a library serves through its entry points. Every call comes with the
// library's module state current.
class ComServer {
public:
  virtual HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) = 0;
  virtual HRESULT CanUnloadNow() = 0;
  virtual HRESULT RegisterServer() = 0;
  virtual HRESULT UnregisterServer() = 0;

protected:
  ~ComServer() = default;
};

// A library's module object count: live objects, live class factories and
// server locks. Each library has its own count, kept by its module state
// (module_data.h): an object counts itself in the state of the library it
// belongs to.
void LockModule(AFX_MODULE_STATE* state);
void UnlockModule(AFX_MODULE_STATE* state);
LONG ModuleObjectCount(AFX_MODULE_STATE* state);

// The count of the library this is compiled into (these forms are compiled
// into each library; the shared framework's own code names the state).
__attribute__((visibility("hidden"))) inline void LockModule() { LockModule(AfxGetStaticModuleState()); }
__attribute__((visibility("hidden"))) inline void UnlockModule() { UnlockModule(AfxGetStaticModuleState()); }
__attribute__((visibility("hidden"))) inline LONG ModuleObjectCount() {
  return ModuleObjectCount(AfxGetStaticModuleState());
}

}  // namespace plugin

#define PLUGIN_COM_EXPORT extern "C" __attribute__((visibility("default")))

#define PLUGIN_COM_SERVER(server)                                                  \
  static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<decltype(server)>>, \
                "a COM server object must outlive its library's static objects");  \
  PLUGIN_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) { \
    AFX_MANAGE_STATE(AfxGetStaticModuleState());                                   \
    return (server).GetClassObject(clsid, iid, out);                               \
  }                                                                                \
  PLUGIN_COM_EXPORT HRESULT DllCanUnloadNow() {                                    \
    AFX_MANAGE_STATE(AfxGetStaticModuleState());                                   \
    return (server).CanUnloadNow();                                                \
  }                                                                                \
  PLUGIN_COM_EXPORT HRESULT DllRegisterServer() {                                  \
    AFX_MANAGE_STATE(AfxGetStaticModuleState());                                   \
    return (server).RegisterServer();                                              \
  }                                                                                \
  PLUGIN_COM_EXPORT HRESULT DllUnregisterServer() {                                \
    AFX_MANAGE_STATE(AfxGetStaticModuleState());                                   \
    return (server).UnregisterServer();                                            \
  }
