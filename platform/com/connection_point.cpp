// A connection point: the sinks of one outgoing interface.
#include <win32/connection_points.h>

#include <win32/dispatch_table.h>

#include "enumerators.h"

// Sinks are called through IDispatch in FireEvent, so a point that fires events must be built with
// the id of a dispatch interface.
W32ConnectionPoint::W32ConnectionPoint(W32ConnectionPointContainer* container, REFIID iid)
    : container_(container), iid_(iid) {
  if (container_) container_->Add(this);
}

W32ConnectionPoint::~W32ConnectionPoint() {
  // The list is emptied before the first Release, so a sink that calls back into this point from
  // its own teardown finds no connections instead of a half-released list.
  std::vector<Sink> sinks;
  sinks.swap(sinks_);
  for (const Sink& s : sinks) s.sink->Release();
}

// Not forwarded to the container: a point answers only for itself, so its IUnknown differs from
// that of the object it belongs to.
STDMETHODIMP W32ConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IConnectionPoint)) {
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// A point has no count of its own. A reference on it is a reference on the container, which passes
// it to the owning object, so holding a point keeps that whole object alive.
STDMETHODIMP_(ULONG) W32ConnectionPoint::AddRef() { return container_->AddRef(); }

STDMETHODIMP_(ULONG) W32ConnectionPoint::Release() { return container_->Release(); }

STDMETHODIMP W32ConnectionPoint::GetConnectionInterface(IID* pIID) {
  if (!pIID) return E_POINTER;
  *pIID = iid_;
  return S_OK;
}

STDMETHODIMP W32ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
  if (!ppCPC) return E_POINTER;
  *ppCPC = container_;
  container_->AddRef();
  return S_OK;
}

// Stores the pointer obtained for iid_, not the one passed in. The reference from QueryInterface
// stays with the entry until Unadvise or the destructor releases it.
STDMETHODIMP W32ConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
  if (!pdwCookie) return E_POINTER;
  *pdwCookie = 0;
  if (!pUnkSink) return E_POINTER;
  void* sink = nullptr;
  if (FAILED(pUnkSink->QueryInterface(iid_, &sink)) || !sink) return CONNECT_E_CANNOTCONNECT;
  // Zero is what a failed Advise leaves in the cookie, so it cannot name a connection. The counter
  // reaches it by wrapping after 0xFFFFFFFF.
  if (nextCookie_ == 0) {  // every cookie has been handed out
    static_cast<IUnknown*>(sink)->Release();
    return CONNECT_E_ADVISELIMIT;
  }
  sinks_.push_back(Sink{nextCookie_, static_cast<IUnknown*>(sink)});
  *pdwCookie = nextCookie_++;
  return S_OK;
}

STDMETHODIMP W32ConnectionPoint::Unadvise(DWORD dwCookie) {
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie != dwCookie) continue;
    IUnknown* sink = it->sink;
    // Erased before the release, because the sink may call back into this point and change the
    // vector under the iterator.
    sinks_.erase(it);
    sink->Release();
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP W32ConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
  if (!ppEnum) return E_POINTER;
  std::vector<CONNECTDATA> list;
  // These pointers are borrowed; the enumerator takes its own references when it is constructed
  // from the list.
  for (const Sink& s : sinks_) list.push_back(CONNECTDATA{s.sink, s.cookie});
  *ppEnum = W32NewConnectionEnumerator(list);
  return *ppEnum ? S_OK : E_OUTOFMEMORY;
}

// Calls the sinks in the order they were advised. A failing sink does not stop the others, and the
// first failure is what the caller gets. Sinks advised during the event are not called for it.
HRESULT W32ConnectionPoint::FireEvent(DISPID dispid, const VARIANT* args, UINT count) {
  // The sinks of this moment, held while they are called.
  std::vector<Sink> sinks = sinks_;
  // Without this extra reference, a sink that unadvises itself inside its handler could be
  // destroyed while it is still running.
  for (const Sink& s : sinks) s.sink->AddRef();
  HRESULT first = S_OK;
  for (const Sink& s : sinks) {
    bool connected = false;
    // Matched by cookie, as one sink may be advised twice. With cookies 1, 2 and 3, if the handler
    // of 1 unadvises 3, then 2 is still called and 3 is skipped.
    for (const Sink& now : sinks_) connected = connected || now.cookie == s.cookie;
    if (!connected) continue;  // unadvised by an earlier sink of this event
    HRESULT hr = W32DispInvoke(static_cast<IDispatch*>(s.sink), dispid, DISPATCH_METHOD, nullptr, args, count);
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  }
  for (const Sink& s : sinks) s.sink->Release();
  return first;
}
