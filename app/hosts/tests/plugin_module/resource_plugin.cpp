// A device plug-in in a library of its own, with its own resources: its
// configuration dialog loads a string and makes a dialog from them, inside
// its own module state, and calls the host back meanwhile.
#include "fake_plugins.h"

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>

#include <cstdio>

namespace {
FakeBehaviour& Behaviour() {
  static FakeBehaviour behaviour = [] {
    FakeBehaviour b;
    b.name = "Resource EQ";
    b.configure = [](char*, WORD, WORD* count, MinorDevice** entries, EqDeviceHandle) -> HRESULT {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      FakeBehaviour& self = Behaviour();
      CString text;
      text.LoadString(100);
      self.calls.push_back("string: " + std::string(text));
      CDialog dialog;
      if (dialog.Create(300, nullptr)) {
        char caption[64] = "";
        ::GetWindowTextA(dialog.GetSafeHwnd(), caption, sizeof caption);
        self.calls.push_back("dialog: " + std::string(caption));
        dialog.DestroyWindow();
      }
      self.host->ShowMessage("called back", MB_OK, nullptr);
      CString again;
      again.LoadString(100);
      self.calls.push_back("after the callback: " + std::string(again));
      static MinorDevice channel = {255, kMinorDeviceActive, "Resource"};
      *count = 1;
      *entries = &channel;
      return S_OK;
    };
    return b;
  }();
  return behaviour;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID, REFIID riid, void** ppv) {
  IClassFactory* factory = NewFakeFactory(FakeClass::kDevice, Behaviour());
  HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

extern "C" __attribute__((visibility("default"))) FakeBehaviour* ResourcePluginBehaviour() { return &Behaviour(); }

// Stays loaded for the whole test run.
extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return S_FALSE; }
