// The IDispatch of a command target with automation enabled.
#include <afx/CCmdTarget.h>
#include <afx/DispatchMap.h>
#include <tqlog.h>
#include <win32/oleauto.h>

class AfxAutomationPart final : public IDispatch {
public:
  explicit AfxAutomationPart(CCmdTarget* owner) : m_owner(owner) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IDispatch) && !InMap(riid)) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    if (m_refs == 0) return 0;
    ULONG left = --m_refs;
    if (left == 0) {
      if (m_owner)
        m_owner->OnFinalRelease();  // may delete the owner and this part with it
      else
        delete this;  // the owner went first
    }
    return left;
  }
  // The owner is being deleted: with clients still holding the interface it
  // stays for them, answering every call with CO_E_OBJNOTCONNECTED, until
  // their last Release; otherwise it goes now.
  void OwnerGone() {
    if (m_refs == 0) {
      delete this;
      return;
    }
    _log(1, "automation: an object was deleted while clients held %u references to it\n",
         static_cast<unsigned>(m_refs));
    m_owner = nullptr;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_INVALIDARG;
    *count = 0;  // members are described by the dispatch map only
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!m_owner) return CO_E_OBJNOTCONNECTED;
    return AfxDispatchGetIDsOfNames(m_owner, riid, names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    if (!m_owner) return CO_E_OBJNOTCONNECTED;
    AddRef();  // a member may release the client's last reference
    HRESULT hr = AfxDispatchInvoke(m_owner, dispid, riid, flags, params, result, excepInfo, argErr);
    Release();
    return hr;
  }

private:
  bool InMap(REFIID riid) const {
    if (!m_owner) return false;
    for (const AFX_INTERFACEMAP* map = m_owner->GetInterfaceMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
      for (const AFX_INTERFACEMAP_ENTRY* e = map->entries; e && e->iid; ++e)
        if (IsEqualGUID(*static_cast<const IID*>(e->iid), riid)) return true;
    return false;
  }

  CCmdTarget* m_owner;
  ULONG m_refs = 0;
};

CCmdTarget::~CCmdTarget() {
  if (m_pAutomation) m_pAutomation->OwnerGone();
}

void CCmdTarget::EnableAutomation() {
  if (!m_pAutomation) m_pAutomation = new AfxAutomationPart(this);
}

IDispatch* CCmdTarget::GetIDispatch(BOOL addRef) {
  if (!m_pAutomation) return nullptr;
  if (addRef) m_pAutomation->AddRef();
  return m_pAutomation;
}

void CCmdTarget::OnFinalRelease() { delete this; }
