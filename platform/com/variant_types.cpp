/*
 * Both functions rest on one size table: a base type other than empty or null counts as known when
 * it has a size there, and the same size tells how many bytes to read through a reference.
 */
#include "variant_types.h"

#include <cstring>

namespace {

// Size of the value of a base type; 0 for a type without a plain value.
size_t ValueSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
      return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return sizeof(void*);
    default:
      return 0;
  }
}

}  // namespace

bool W32IsKnownVariantType(VARTYPE vt) {
  if (vt == VT_EMPTY || vt == VT_NULL) return true;
  if (vt == (VT_VARIANT | VT_BYREF)) return true;
  // VT_ARRAY | VT_I4 keeps its array bit once VT_BYREF is removed, finds no size and is refused.
  return ValueSize(vt & ~VT_BYREF) != 0 && (vt & ~(VT_BYREF | VT_TYPEMASK)) == 0;
}

bool W32ReadByRef(const VARIANT* ref, VARIANT* value) {
  size_t size = ValueSize(value->vt);
  if (size == 0 || !ref->byref) return false;
  memcpy(&value->llVal, ref->byref, size);
  return true;
}
