/*
 * Hands a control's event to the first entry, from the target's own sink map down to its bases,
 * that matches both control id and dispatch id. The handler's return value is dropped; S_FALSE
 * means that no entry matched or the target was null.
 */
#include <afx/EventSinkMap.h>

HRESULT AfxDispatchEvent(CCmdTarget* target, UINT ctrlId, DISPID dispid, DISPPARAMS* params, EXCEPINFO* excepInfo,
                         UINT* argErr) {
  for (const AFX_EVENTSINKMAP* map = target ? target->GetEventSinkMap() : nullptr; map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (UINT i = 0; i < map->count; ++i) {
      const AFX_EVENTSINKMAP_ENTRY& e = map->entries[i];
      if (e.ctrlId != ctrlId || e.member.dispid != dispid) continue;
      VARIANT ignored;
      VariantInit(&ignored);
      HRESULT hr = W32DispatchTable(&e.member, 1)
                       .Invoke(map->pfnThis(target), dispid, IID_NULL, DISPATCH_METHOD, params, &ignored, excepInfo,
                               argErr);
      VariantClear(&ignored);
      return hr;
    }
  }
  return S_FALSE;
}
