/*
 * Builds the COM server of a wizard library around the plug-in framework's single-class server.
 * GetClassObject fetches the framework's factory and wraps it in a WizardFactory, which forwards
 * creation and locking and changes only one error code. The wrapper owns the inner factory for as
 * long as a client holds the wrapper.
 */
#include "wizard_module.h"

#include "CWizard.h"

#include <win32/com_ptr.h>

#include <new>
#include <string>
#include <utility>

namespace {

// Running out of memory yields null here, not an exception that would cross the COM boundary.
IUnknown* CreateWizard() { return new (std::nothrow) CWizard; }

// The framework's factory, with a failed interface query of a new wizard
// reported as E_INVALIDARG.
class WizardFactory final : public IClassFactory {
public:
  explicit WizardFactory(ComPtr<IClassFactory> inner) : m_inner(std::move(inner)) {}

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
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    const HRESULT hr = m_inner->CreateInstance(outer, iid, out);
    // Only E_NOINTERFACE is translated; success and other failures pass through unchanged.
    return hr == E_NOINTERFACE ? E_INVALIDARG : hr;
  }
  STDMETHODIMP LockServer(BOOL lock) override { return m_inner->LockServer(lock); }

private:
  ComPtr<IClassFactory> m_inner;  // released with the last of this object's references
  ULONG m_references = 0;
};

std::string RegistrationText(const WizardTraits& traits) { return std::string("Quentro wizard:  ") + traits.name; }

}  // namespace

WizardServer::WizardServer(const WizardTraits& traits)
    : m_server(traits.clsid, RegistrationText(traits), traits.moduleFile, &CreateWizard) {}

HRESULT WizardServer::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ComPtr<IClassFactory> inner;
  HRESULT hr = m_server.GetClassObject(clsid, IID_IClassFactory, inner.put_void());
  if (FAILED(hr)) return hr;
  auto* factory = new (std::nothrow) WizardFactory(std::move(inner));
  if (!factory) return E_OUTOFMEMORY;  // inner is released here
  // The count starts at 0, so held takes the first reference and keeps the factory alive during
  // the query, which adds the caller's own. If the query fails, releasing held deletes the
  // factory.
  const ComPtr<WizardFactory> held = ComPtr<WizardFactory>::Share(factory);
  hr = held->QueryInterface(iid, out);
  return FAILED(hr) ? E_INVALIDARG : S_OK;
}
