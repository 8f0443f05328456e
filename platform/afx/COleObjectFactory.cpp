/*
 * Makes COM objects from runtime classes and keeps a process-wide list of the factories that do
 * so. The constructor and destructor maintain the list under g_lock; the module-wide functions
 * take a copy of the current module's part and work through it. A client's request goes from
 * AfxDllGetClassObject to the matching factory, whose CreateInstance calls CreateObject. Live
 * objects and locks are counted per factory, and AfxDllCanUnloadNow reads both counts.
 */
#include <afx/COleControl.h>
#include <afx/COleObjectFactory.h>
#include <afx/COlePropertyPage.h>
#include <afx/ModuleState.h>
#include <win32/com_registration.h>

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;
// Being a function-local static, the list exists as soon as the first factory registers, whatever
// order the static objects of different source files are constructed in.
std::vector<COleObjectFactory*>& Factories() {
  static std::vector<COleObjectFactory*> list;
  return list;
}

// The factories of one module, in the order they were made.
std::vector<COleObjectFactory*> FactoriesOf(HINSTANCE module) {
  // The lock covers only the copying. Callers run factory methods on the copy, so a slow COM call
  // does not hold g_lock.
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<COleObjectFactory*> out;
  for (COleObjectFactory* f : Factories())
    if (f->GetModule() == module) out.push_back(f);
  return out;
}

// Finds the load address of the module whose image contains the address; an address in no loaded
// image, such as one on the heap, gives null.
HINSTANCE ModuleOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) return nullptr;
  return static_cast<HINSTANCE>(info.dli_fbase);
}

}  // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multiInstance,
                                     LPCTSTR progId)
    : m_clsid(clsid), m_pRuntimeClass(runtimeClass), m_bMultiInstance(multiInstance), m_lpszProgID(progId),
      m_hModule(ModuleOf(this)) {
  std::lock_guard<std::mutex> hold(g_lock);
  Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
  Revoke();
  std::lock_guard<std::mutex> hold(g_lock);
  auto& list = Factories();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

STDMETHODIMP COleObjectFactory::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) return E_NOINTERFACE;
  *ppv = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

// The factory is a static object of its module: references only count.
STDMETHODIMP_(ULONG) COleObjectFactory::AddRef() { return 2; }
STDMETHODIMP_(ULONG) COleObjectFactory::Release() { return 1; }

IUnknown* COleObjectFactory::CreateObject() {
  if (!m_pRuntimeClass) return nullptr;
  CObject* object = m_pRuntimeClass->CreateObject();
  if (!object) return nullptr;
  if (auto* control = dynamic_cast<COleControl*>(object)) {
    control->m_pFactory = this;
    ++m_nLive;
    return static_cast<IDispatch*>(control);
  }
  if (auto* page = dynamic_cast<COlePropertyPage*>(object)) {
    // The page's Release uses this pointer to report its end through ObjectGone.
    page->m_pFactory = this;
    ++m_nLive;
    return static_cast<IAfxOlePropertyPage*>(page);
  }
  if (auto* dispatch = dynamic_cast<IDispatch*>(object)) return dispatch;
  // An object that is none of the three kinds has no interface to hand out.
  delete object;
  return nullptr;
}

STDMETHODIMP COleObjectFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // The module state is switched first, so that the new object's constructor runs in the state of
  // the factory's own module.
  AFX_MANAGE_STATE(AfxGetModuleStateOfAddress(this));
  IUnknown* object = CreateObject();
  if (!object) return E_OUTOFMEMORY;
  HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();  // the reference it was made with; a failed query destroys it
  return hr;
}

STDMETHODIMP COleObjectFactory::LockServer(BOOL lock) {
  m_nLocks += lock ? 1 : -1;
  // An unlock without a lock must not leave the count negative, or it would cancel a later lock.
  if (m_nLocks < 0) m_nLocks = 0;
  return S_OK;
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
  if (!bRegister) {
    HRESULT hr = W32UnregisterClass(m_clsid);
    if (m_lpszProgID) W32UnregisterProgID(m_lpszProgID);
    // Only the class entry decides the result; a failure to remove the ProgID is not reported.
    return SUCCEEDED(hr);
  }
  const char* name = m_lpszProgID ? m_lpszProgID : "";
  if (FAILED(W32RegisterClass(m_clsid, name)) ||
      FAILED(W32RegisterInprocServer(m_clsid, reinterpret_cast<const void*>(m_hModule), nullptr)))
    return FALSE;
  return !m_lpszProgID || SUCCEEDED(W32RegisterProgID(m_lpszProgID, name, m_clsid));
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
  // One failure does not stop the rest: the other factories are still updated and the result is
  // FALSE.
  BOOL ok = TRUE;
  for (COleObjectFactory* f : FactoriesOf(AfxGetInstanceHandle()))
    if (!IsEqualGUID(f->GetClassID(), GUID{}) && !f->UpdateRegistry(bRegister)) ok = FALSE;
  return ok;
}

BOOL COleObjectFactory::Register() {
  if (m_dwRegister) return TRUE;
  if (IsEqualGUID(m_clsid, GUID{})) return FALSE;  // a template server not connected yet
  // With REGCLS_SINGLEUSE one registration serves one client request; REGCLS_MULTIPLEUSE lets it
  // serve many. The cookie in m_dwRegister doubles as the registered flag.
  return SUCCEEDED(CoRegisterClassObject(m_clsid, static_cast<IClassFactory*>(this), CLSCTX_LOCAL_SERVER,
                                         m_bMultiInstance ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE, &m_dwRegister));
}

void COleObjectFactory::Revoke() {
  if (m_dwRegister) CoRevokeClassObject(m_dwRegister);
  m_dwRegister = 0;
}

BOOL COleObjectFactory::RegisterAll() {
  BOOL ok = TRUE;
  for (COleObjectFactory* f : FactoriesOf(AfxGetInstanceHandle()))
    if (!IsEqualGUID(f->GetClassID(), GUID{}) && !f->Register()) ok = FALSE;
  return ok;
}

void COleObjectFactory::RevokeAll() {
  for (COleObjectFactory* f : FactoriesOf(AfxGetInstanceHandle())) f->Revoke();
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (COleObjectFactory* f : FactoriesOf(AfxGetInstanceHandle()))
    if (IsEqualGUID(f->GetClassID(), clsid)) return f->QueryInterface(riid, ppv);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow() {
  for (COleObjectFactory* f : FactoriesOf(AfxGetInstanceHandle()))
    if (f->LiveObjects() > 0 || f->Locks() > 0) return S_FALSE;
  return S_OK;
}
