#include "wizard_module.h"

#include "CWizard.h"
#include "CWizardApp.h"

#include <afx/ModuleState.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Makes wizard objects: no aggregation; every live factory reference and
// LockServer lock counts toward the library's lock count.
class CWizardFactory final : public IClassFactory {
public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override {
    ++WizardLockCount();
    return static_cast<ULONG>(++m_refCount);
  }
  STDMETHODIMP_(ULONG) Release() override {
    --WizardLockCount();
    LONG count = --m_refCount;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* wizard = new CWizard;
    wizard->AddRef();
    HRESULT hr = wizard->QueryInterface(riid, ppv);
    wizard->Release();  // frees the object when the query failed
    return FAILED(hr) ? E_INVALIDARG : S_OK;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      ++WizardLockCount();
    else
      --WizardLockCount();
    return S_OK;
  }

private:
  LONG m_refCount = 0;
};

std::string ClassKey() { return "CLSID\\" + W32GuidToText(TheWizardApp().m_traits.clsid); }

}  // namespace

HRESULT WizardGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (clsid != TheWizardApp().m_traits.clsid) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new CWizardFactory;
  factory->AddRef();
  HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

HRESULT WizardCanUnloadNow() { return WizardLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT WizardRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const WizardTraits& traits = TheWizardApp().m_traits;
  HMODULE module = GetModuleHandle(traits.moduleFile);
  char path[261] = "";
  if (!module || GetModuleFileName(module, path, sizeof path) == 0) return E_UNEXPECTED;
  char description[128];
  std::snprintf(description, sizeof description, "Quentro wizard:  %s", traits.name);
  std::string key = ClassKey();
  if (RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, description, static_cast<DWORD>(std::strlen(description))) !=
      ERROR_SUCCESS)
    return E_UNEXPECTED;
  if (RegSetValue(HKEY_CLASSES_ROOT, (key + "\\InprocServer32").c_str(), REG_SZ, path,
                  static_cast<DWORD>(std::strlen(path))) != ERROR_SUCCESS)
    return E_UNEXPECTED;
  return S_OK;
}

HRESULT WizardUnregisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string key = ClassKey();
  if (RegDeleteKey(HKEY_CLASSES_ROOT, (key + "\\InprocServer32").c_str()) != ERROR_SUCCESS) return E_UNEXPECTED;
  if (RegDeleteKey(HKEY_CLASSES_ROOT, key.c_str()) != ERROR_SUCCESS) return E_UNEXPECTED;
  return S_OK;
}
