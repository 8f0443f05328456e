/*
 * Resolves names and dispatch ids to entries in a target's chain of dispatch maps and invokes the
 * entry found. The chain runs from the object's own map to its bases, and the first match wins. A
 * positional entry has no fixed id: its id is made from its place in the chain, so the id returned
 * for a name leads back to the same entry when invoked.
 */
#include <afx/DispatchMap.h>

std::basic_string<VARTYPE> AfxVarTypesOf(const BYTE* params) {
  std::basic_string<VARTYPE> types;
  // A zero byte or a null pointer ends the list. Bit 0x40 marks a by-reference type: 0x43 becomes
  // VT_BYREF | 0x03, that is 0x4003.
  for (const BYTE* p = params; p && *p; ++p) {
    BYTE b = *p;
    types.push_back((b & 0x40) ? static_cast<VARTYPE>(VT_BYREF | (b & ~0x40)) : b);
  }
  return types;
}

namespace {

// The map `level` steps above the object's own one.
const AFX_DISPMAP* MapAtLevel(CCmdTarget* target, UINT level) {
  const AFX_DISPMAP* map = target->GetDispatchMap();
  while (map && level-- > 0) map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
  return map;
}

void Fill(CCmdTarget* target, const AFX_DISPMAP* map, UINT index, UINT level, AFX_DISPMAP_HIT* hit) {
  const AFX_DISPMAP_ENTRY& e = map->entries[index];
  hit->entry = &e;
  // The low word counts from 1 and the high word is the level: index 2 in the first base map gives
  // 0x00010003.
  hit->dispid = e.positional ? static_cast<DISPID>(MAKELONG(index + 1, level)) : e.member.dispid;
  hit->object = e.pfnThis ? e.pfnThis(target) : map->pfnThis(target);
}

bool SameName(const char* a, const OLECHAR* b) {
  for (; *a && *b; ++a, ++b) {
    unsigned la = static_cast<unsigned char>(*a), lb = static_cast<unsigned>(*b);
    // Folds ASCII letters only; other characters must be equal as they stand.
    if (la >= 'A' && la <= 'Z') la += 32;
    if (lb >= 'A' && lb <= 'Z') lb += 32;
    if (la != lb) return false;
  }
  return *a == 0 && *b == 0;
}

}  // namespace

BOOL AfxFindDispatchMember(CCmdTarget* target, DISPID dispid, AFX_DISPMAP_HIT* hit) {
  // A positive id is first tried as a position. If no positional entry stands there, it may still
  // be a fixed id, so the search below follows.
  if (dispid > 0) {
    UINT index = LOWORD(dispid), level = HIWORD(dispid);
    const AFX_DISPMAP* map = MapAtLevel(target, level);
    if (map && index >= 1 && index <= map->count && map->entries[index - 1].positional) {
      Fill(target, map, index - 1, level, hit);
      return TRUE;
    }
  }
  UINT level = 0;
  for (const AFX_DISPMAP* map = target->GetDispatchMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr, ++level) {
    for (UINT i = 0; i < map->count; ++i) {
      if (!map->entries[i].positional && map->entries[i].member.dispid == dispid) {
        Fill(target, map, i, level, hit);
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL AfxFindDispatchMember(CCmdTarget* target, const OLECHAR* name, AFX_DISPMAP_HIT* hit) {
  if (!name) return FALSE;
  UINT level = 0;
  for (const AFX_DISPMAP* map = target->GetDispatchMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr, ++level) {
    for (UINT i = 0; i < map->count; ++i) {
      if (SameName(map->entries[i].member.name, name)) {
        Fill(target, map, i, level, hit);
        return TRUE;
      }
    }
  }
  return FALSE;
}

HRESULT AfxDispatchGetIDsOfNames(CCmdTarget* target, REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Set before the lookup, so that a failure leaves no id undefined.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  AFX_DISPMAP_HIT hit;
  if (!AfxFindDispatchMember(target, names[0], &hit)) return DISP_E_UNKNOWNNAME;
  ids[0] = hit.dispid;
  return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;  // parameter names are not known
}

HRESULT AfxDispatchInvoke(CCmdTarget* target, DISPID dispid, REFIID riid, WORD flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  AFX_DISPMAP_HIT hit;
  if (!AfxFindDispatchMember(target, dispid, &hit)) return DISP_E_MEMBERNOTFOUND;
  W32DispMember member = hit.entry->member;
  // The one-entry table is asked for hit.dispid, so the copy must carry that id; the shared map
  // entry stays unchanged.
  member.dispid = hit.dispid;
  return W32DispatchTable(&member, 1).Invoke(hit.object, hit.dispid, riid, flags, params, result, excepInfo, argErr);
}
