/*
 * Hosts a control in a container window. Create makes the COM object, loads its state, has it
 * create its window, connects to its events and then subclasses that window. From then on the
 * window owns the site: SiteWindowProc finds it in a map shared by all threads and deletes it when
 * the window dies. Events come back through Invoke, which passes them to the container's CWnd
 * under the control's id.
 */
#include <afx/COleControlSite.h>
#include <afx/CWnd.h>
#include <afx/EventSinkMap.h>
#include <afx/ModuleState.h>
#include <win32/com.h>

#include <map>
#include <mutex>

namespace {
// Guards the map below, which every access must hold; it is not recursive, so no control code
// should run under it.
std::mutex g_lock;
std::map<HWND, COleControlSite*>& Sites() {
  static std::map<HWND, COleControlSite*> sites;
  return sites;
}
}  // namespace

COleControlSite* COleControlSite::Create(HWND container, REFCLSID clsid, LPCTSTR windowName, DWORD style,
                                         const RECT& rect, UINT id, HRESULT* result,
                                         const CPropertySet* properties) {
  HRESULT ignored;
  HRESULT& hr = result ? *result : ignored;
  IUnknown* object = nullptr;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) return nullptr;
  IAfxOleControl* control = nullptr;
  IDispatch* dispatch = nullptr;
  hr = object->QueryInterface(IID_IAfxOleControl, reinterpret_cast<void**>(&control));
  if (SUCCEEDED(hr)) hr = object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  // State goes in before the window exists, so that the window is created with the loaded
  // properties, a disabled state among them.
  if (SUCCEEDED(hr)) hr = properties ? control->Load(properties) : control->InitNew();
  HWND window = nullptr;
  if (SUCCEEDED(hr)) hr = control->CreateControlWindow(container, &rect, id, style, &window);
  // Each failure above ends here, and just the references obtained so far are released.
  if (FAILED(hr)) {
    if (dispatch) dispatch->Release();
    if (control) control->Release();
    object->Release();
    return nullptr;
  }
  if (windowName && *windowName) ::SetWindowTextA(window, windowName);

  auto* site = new COleControlSite;
  site->m_hWnd = window;
  site->m_hWndContainer = container;
  site->m_nID = id;
  site->m_pModuleState = AfxGetModuleState();
  site->m_pObject = object;
  site->m_pControl = control;
  // The driver takes over this reference and releases it itself, which is why the destructor has
  // no separate Release for it.
  site->m_dispDriver.AttachDispatch(dispatch, TRUE);
  // Events: the control's first (its only) outgoing interface.
  IConnectionPointContainer* points = nullptr;
  // Events are optional: a control that offers none, or refuses the connection, still gets its
  // site.
  if (SUCCEEDED(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
    IEnumConnectionPoints* list = nullptr;
    if (SUCCEEDED(points->EnumConnectionPoints(&list))) {
      IConnectionPoint* point = nullptr;
      ULONG got = 0;
      if (list->Next(1, &point, &got) == S_OK && got == 1) {
        // The interface id must be known before Advise, because the connection point then asks
        // this site for that interface, and QueryInterface answers by comparing with m_iidEvents.
        if (SUCCEEDED(point->GetConnectionInterface(&site->m_iidEvents)) &&
            SUCCEEDED(point->Advise(static_cast<IDispatch*>(site), &site->m_dwCookie)))
          site->m_pEventPoint = point;
        else
          point->Release();
      }
      list->Release();
    }
    points->Release();
  }
  {
    // Registered before the window procedure is replaced; a message that found no site would go to
    // DefWindowProcA and miss the control.
    std::lock_guard<std::mutex> hold(g_lock);
    Sites()[window] = site;
  }
  site->m_pfnControlProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&COleControlSite::SiteWindowProc)));
  hr = S_OK;
  return site;
}

COleControlSite* COleControlSite::FromWindow(HWND control) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = Sites().find(control);
  return it == Sites().end() ? nullptr : it->second;
}

LRESULT CALLBACK COleControlSite::SiteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  COleControlSite* site = FromWindow(hwnd);
  if (!site) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  LRESULT result = ::CallWindowProcA(site->m_pfnControlProc, hwnd, message, wParam, lParam);
  // WM_NCDESTROY is a window's last message. The control's own procedure has handled it by now, so
  // the site can go.
  if (message == WM_NCDESTROY) {
    {
      std::lock_guard<std::mutex> hold(g_lock);
      Sites().erase(hwnd);
    }
    // Done after the lock is released, since the destructor calls into the control, which may run
    // code that needs the map.
    delete site;
  }
  return result;
}

void COleControlSite::Disconnect() {
  if (m_pEventPoint) {
    m_pEventPoint->Unadvise(m_dwCookie);
    m_pEventPoint->Release();
    m_pEventPoint = nullptr;
  }
}

COleControlSite::~COleControlSite() {
  // Events are cut off first, so that releasing the control cannot fire into a site half torn
  // down.
  Disconnect();
  m_dispDriver.ReleaseDispatch();
  if (m_pControl) m_pControl->Release();
  if (m_pObject) m_pObject->Release();
}

// The site is owned by its control's window, not by references.
STDMETHODIMP COleControlSite::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IDispatch) && !IsEqualGUID(riid, m_iidEvents))
    return E_NOINTERFACE;
  *ppv = static_cast<IDispatch*>(this);
  return S_OK;
}
// Fixed numbers, as counting would change nothing: a sink's Release must not delete the site.
STDMETHODIMP_(ULONG) COleControlSite::AddRef() { return 2; }
STDMETHODIMP_(ULONG) COleControlSite::Release() { return 1; }

STDMETHODIMP COleControlSite::GetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}
STDMETHODIMP COleControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}
STDMETHODIMP COleControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;  // the sink is called by DISPID only
}

STDMETHODIMP COleControlSite::Invoke(DISPID dispid, REFIID riid, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* excepInfo, UINT* argErr) {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (result) VariantInit(result);
  // Just a permanent wrapper will do, because the event handlers belong to the container's own
  // object and a temporary wrapper has none.
  CWnd* container = CWnd::FromHandlePermanent(m_hWndContainer);
  if (!container) return S_OK;  // no object to take the event
  // A control fires while its own module is current (its window's message,
  // its method); the container's handler runs in the container's module, so
  // that its application object, resources and windows are its own.
  AFX_MANAGE_STATE(container->m_pModuleState ? container->m_pModuleState : m_pModuleState);
  HRESULT hr = AfxDispatchEvent(container, m_nID, dispid, params, excepInfo, argErr);
  // S_FALSE is turned into S_OK, so the control sees plain success; other results pass through.
  return hr == S_FALSE ? S_OK : hr;
}
