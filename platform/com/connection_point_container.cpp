// The container part of an object with connection points.
#include <win32/connection_points.h>

#include "enumerators.h"

// The container is one interface of its owner, so identity and lifetime are the owner's: all three
// IUnknown methods go there.
STDMETHODIMP W32ConnectionPointContainer::QueryInterface(REFIID riid, void** ppv) {
  return owner_->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) W32ConnectionPointContainer::AddRef() { return owner_->AddRef(); }

STDMETHODIMP_(ULONG) W32ConnectionPointContainer::Release() { return owner_->Release(); }

STDMETHODIMP W32ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
  if (!ppEnum) return E_POINTER;
  // The copy turns the concrete pointers into interface pointers. The enumerator references each
  // one, which counts on the owner.
  std::vector<IConnectionPoint*> list(points_.begin(), points_.end());
  *ppEnum = W32NewConnectionPointEnumerator(list);
  return *ppEnum ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP W32ConnectionPointContainer::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
  if (!ppCP) return E_POINTER;
  *ppCP = nullptr;
  // If two points have the same interface id, the first in the list is found.
  for (W32ConnectionPoint* point : points_) {
    if (!IsEqualGUID(point->Iid(), riid)) continue;
    // This reference belongs to the caller.
    point->AddRef();
    *ppCP = point;
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}
