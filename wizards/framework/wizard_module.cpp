#include "wizard_module.h"

#include "CWizard.h"

#include <new>
#include <string>

namespace {

IUnknown* CreateWizard() { return new (std::nothrow) CWizard; }

// The framework's factory, with a failed interface query of a new wizard
// reported as E_INVALIDARG.
class WizardFactory final : public IClassFactory {
public:
  explicit WizardFactory(IClassFactory* inner) : m_inner(inner) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --m_references;
    if (left == 0) {
      m_inner->Release();
      delete this;
    }
    return left;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    const HRESULT hr = m_inner->CreateInstance(outer, iid, out);
    return hr == E_NOINTERFACE ? E_INVALIDARG : hr;
  }
  STDMETHODIMP LockServer(BOOL lock) override { return m_inner->LockServer(lock); }

private:
  IClassFactory* m_inner;  // one reference, released with the last of this object's
  ULONG m_references = 0;
};

std::string RegistrationText(const WizardTraits& traits) { return std::string("Quentro wizard:  ") + traits.name; }

}  // namespace

WizardServer::WizardServer(const WizardTraits& traits)
    : m_server(traits.clsid, RegistrationText(traits), traits.moduleFile, &CreateWizard) {}

HRESULT WizardServer::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IClassFactory* inner = nullptr;
  HRESULT hr = m_server.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&inner));
  if (FAILED(hr)) return hr;
  auto* factory = new (std::nothrow) WizardFactory(inner);
  if (!factory) {
    inner->Release();
    return E_OUTOFMEMORY;
  }
  factory->AddRef();
  hr = factory->QueryInterface(iid, out);
  factory->Release();
  return FAILED(hr) ? E_INVALIDARG : S_OK;
}
