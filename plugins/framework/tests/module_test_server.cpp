// A smallest server library for the module's tests: one class whose objects
// answer IUnknown only and count themselves in the module object count.
#include <afx/CWinApp.h>
#include <single_class_server.h>

#include "module_test_ids.h"

namespace {

class Counted final : public IUnknown {
public:
  Counted() { plugin::LockModule(); }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!IsEqualIID(iid, IID_IUnknown)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++m_references; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

private:
  ~Counted() { plugin::UnlockModule(); }
  ULONG m_references = 0;
};

IUnknown* CreateCounted() { return new Counted; }

CWinApp theApp("module_test_server");
plugin::SingleClassServer g_server(CLSID_ModuleTestObject, "Tessra EQ for Module Test", "module_test_server.dll",
                                   &CreateCounted);

}  // namespace

PLUGIN_COM_SERVER(g_server)
