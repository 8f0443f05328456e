// A plug-in-shaped library: hidden symbols, its own resources and application
// object, and exported functions that switch to its module state first.
#include <afx/CString.h>
#include <afx/CDialog.h>
#include <afx/CWnd.h>
#include <afx/CWinApp.h>
#include <afx/ModuleState.h>

#include <cstring>

namespace {

// Counts its starts and remembers the resource module it started with.
class PluginApp : public CWinApp {
public:
  using CWinApp::CWinApp;
  BOOL InitInstance() override {
    ++starts;
    resourcesAtStart = AfxGetResourceHandle();
    return TRUE;
  }
  int starts = 0;
  HINSTANCE resourcesAtStart = nullptr;
};

PluginApp thePluginApp("plug-in app");

void copyOut(const CString& text, char* out, int size) {
  std::strncpy(out, text, static_cast<size_t>(size) - 1);
  out[size - 1] = '\0';
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void PluginLoadString(UINT id, char* out, int size) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString text;
  text.LoadString(id);
  copyOut(text, out, size);
}

extern "C" __attribute__((visibility("default"))) void PluginDescribe(HINSTANCE* instance, HINSTANCE* resources,
                                                                         char* appName, int size) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  *instance = AfxGetInstanceHandle();
  *resources = AfxGetResourceHandle();
  CWinApp* app = AfxGetApp();
  copyOut(app ? app->m_pszAppName : "(none)", appName, size);
}

// Reports the application object's starts without entering the plug-in's
// module state.
extern "C" __attribute__((visibility("default"))) int PluginStarts(HINSTANCE* resourcesAtStart) {
  *resourcesAtStart = thePluginApp.resourcesAtStart;
  return thePluginApp.starts;
}

// Calls back into the program while the plug-in's state is current.
extern "C" __attribute__((visibility("default"))) void PluginCallBack(void (*callback)(char*, int), char* out,
                                                                         int size) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  callback(out, size);
}

// Runs the plug-in's own dialog 210 modally; the result of DoModal.
extern "C" __attribute__((visibility("default"))) int PluginShowDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CDialog dialog(210);
  return static_cast<int>(dialog.DoModal());
}

namespace {
// A window of the plug-in: WM_APP copies string 100 as its handler finds it.
class ResourceProbe : public CWnd {
public:
  LRESULT OnProbe(WPARAM size, LPARAM out) {
    CString text;
    text.LoadString(100);
    copyOut(text, reinterpret_cast<char*>(out), static_cast<int>(size));
    return 1;
  }
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ResourceProbe, CWnd)
  ON_MESSAGE(WM_APP, OnProbe)
END_MESSAGE_MAP()
}  // namespace

// Makes a window of the plug-in and returns it; the caller destroys it.
extern "C" __attribute__((visibility("default"))) HWND PluginCreateProbe() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  auto* probe = new ResourceProbe;
  if (!probe->CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) return nullptr;
  return probe->m_hWnd;
}
