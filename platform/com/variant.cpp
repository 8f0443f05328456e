// VARIANT values: initialising, clearing and copying.
#include <win32/oleauto.h>

#include "variant_types.h"

void VariantInit(VARIANTARG* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!W32IsKnownVariantType(v->vt)) return DISP_E_BADVARTYPE;
  if (!(v->vt & VT_BYREF)) {
    switch (v->vt) {
      case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
      case VT_UNKNOWN:
      case VT_DISPATCH:
        if (v->punkVal) v->punkVal->Release();
        break;
      default:
        break;
    }
  }
  VariantInit(v);
  return S_OK;
}

// Copies the value behind a by-reference variant (or the variant itself)
// into a fresh dest; dest is not cleared first.
static HRESULT CopyValue(VARIANT* dest, const VARIANTARG* src) {
  VARIANT value = *src;
  if (src->vt & VT_BYREF) {
    VARTYPE base = src->vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
      if (!src->pvarVal) return E_INVALIDARG;
      if (src->pvarVal->vt == (VT_VARIANT | VT_BYREF)) return E_INVALIDARG;  // no chains of references
      return CopyValue(dest, src->pvarVal);
    }
    if (!src->byref) return E_INVALIDARG;
    VariantInit(&value);
    value.vt = base;
    if (!W32ReadByRef(src, &value)) return DISP_E_BADVARTYPE;
  }
  if (value.vt == VT_BSTR && value.bstrVal) {
    // By bytes, so that a string of an odd byte length stays as it was.
    value.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(value.bstrVal), SysStringByteLen(value.bstrVal));
    if (!value.bstrVal) return E_OUTOFMEMORY;
  } else if ((value.vt == VT_UNKNOWN || value.vt == VT_DISPATCH) && value.punkVal) {
    value.punkVal->AddRef();
  }
  *dest = value;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!W32IsKnownVariantType(src->vt)) return DISP_E_BADVARTYPE;
  if (dest == src) return S_OK;
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) return hr;
  if (src->vt & VT_BYREF) {
    *dest = *src;  // a reference is copied as a reference
    return S_OK;
  }
  return CopyValue(dest, src);
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!W32IsKnownVariantType(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  VariantInit(&copy);
  HRESULT hr = CopyValue(&copy, src);
  if (FAILED(hr)) return hr;
  if (dest != src) {
    hr = VariantClear(dest);
    if (FAILED(hr)) {
      VariantClear(&copy);
      return hr;
    }
  }
  *dest = copy;
  return S_OK;
}

void W32ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  *info = EXCEPINFO{};
}
