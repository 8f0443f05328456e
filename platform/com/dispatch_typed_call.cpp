// Calling a dispatch interface with C arguments described by their types.
#include <cstdarg>
#include <vector>

#include <win32/dispatch_table.h>

namespace {

// Reads one argument of type vt from the list into v; false for a type that
// cannot be passed this way. Strings are made here and freed by the caller.
bool ReadArgument(VARTYPE vt, va_list& args, VARIANT* v) {
  VariantInit(v);
  if (vt & VT_BYREF) {
    // The pointer is passed on as it is, so a type is needed to say what it points to; VT_BYREF
    // alone and arrays are refused.
    if ((vt & ~VT_BYREF) == VT_EMPTY || (vt & VT_ARRAY)) return false;
    v->vt = vt;
    v->byref = va_arg(args, void*);
    return true;
  }
  v->vt = vt;
  switch (vt) {
    // Variadic arguments are promoted: SHORT and BYTE arrive as int, FLOAT as double. They must be
    // read in the promoted type and then narrowed.
    case VT_I2: v->iVal = static_cast<SHORT>(va_arg(args, int)); return true;
    case VT_I4: v->lVal = static_cast<LONG>(va_arg(args, int)); return true;
    case VT_UI1: v->bVal = static_cast<BYTE>(va_arg(args, int)); return true;
    case VT_ERROR: v->scode = static_cast<SCODE>(va_arg(args, int)); return true;
    // Takes a C truth value: 1 or any other non-zero int becomes VARIANT_TRUE, which is -1.
    case VT_BOOL: v->boolVal = va_arg(args, int) ? VARIANT_TRUE : VARIANT_FALSE; return true;
    case VT_R4: v->fltVal = static_cast<FLOAT>(va_arg(args, double)); return true;
    case VT_R8: v->dblVal = va_arg(args, double); return true;
    case VT_BSTR: {
      const char* text = va_arg(args, const char*);
      // A null text is sent as an empty string.
      v->bstrVal = W32BstrFromUtf8(text ? text : "");
      return v->bstrVal != nullptr;
    }
    // No AddRef for interface pointers: they are borrowed from the caller for the call and not
    // released afterwards.
    case VT_DISPATCH: v->pdispVal = va_arg(args, IDispatch*); return true;
    case VT_UNKNOWN: v->punkVal = va_arg(args, IUnknown*); return true;
    case VT_VARIANT: {
      const VARIANT* given = va_arg(args, const VARIANT*);
      if (!given) return false;
      *v = *given;  // passed as it is; the caller keeps it
      return true;
    }
    default:
      // Undoes the type set above, so that the VARIANT does not claim a value that was never read.
      v->vt = VT_EMPTY;
      return false;
  }
}

// Stores the result, converted to vt, at out.
HRESULT StoreResult(VARIANT& value, VARTYPE vt, void* out) {
  // Whatever is handed over at out is also removed from value, because W32DispInvokeTypedV clears
  // value afterwards and would otherwise free what the caller has just received.
  if (vt == VT_VARIANT) {
    *static_cast<VARIANT*>(out) = value;  // ownership passes to the caller
    VariantInit(&value);
    return S_OK;
  }
  if (FAILED(VariantChangeType(&value, &value, 0, vt))) return DISP_E_TYPEMISMATCH;
  switch (vt) {
    case VT_I2: *static_cast<SHORT*>(out) = value.iVal; break;
    case VT_I4: *static_cast<LONG*>(out) = value.lVal; break;
    case VT_UI1: *static_cast<BYTE*>(out) = value.bVal; break;
    case VT_R4: *static_cast<FLOAT*>(out) = value.fltVal; break;
    case VT_R8: *static_cast<DOUBLE*>(out) = value.dblVal; break;
    // The caller gets a BOOL of 0 or 1, not the 16-bit VARIANT_BOOL with its -1.
    case VT_BOOL: *static_cast<BOOL*>(out) = value.boolVal != VARIANT_FALSE; break;
    case VT_BSTR: *static_cast<BSTR*>(out) = value.bstrVal; VariantInit(&value); break;
    case VT_DISPATCH: *static_cast<IDispatch**>(out) = value.pdispVal; VariantInit(&value); break;
    case VT_UNKNOWN: *static_cast<IUnknown**>(out) = value.punkVal; VariantInit(&value); break;
    default: return E_INVALIDARG;
  }
  return S_OK;
}

// Checked before the call is made, so a member with side effects does not run for a result that
// StoreResult could not deliver. VT_EMPTY means that no result is wanted. The list must stay in
// step with StoreResult.
bool IsResultType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_I2: case VT_I4: case VT_UI1: case VT_R4: case VT_R8: case VT_BOOL:
    case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: case VT_VARIANT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Reads the C arguments into VARIANTs, calls through W32DispInvoke and converts the result.
// Arguments are given in declared order; the reversal happens in W32DispInvoke.
HRESULT W32DispInvokeTypedV(IDispatch* object, DISPID id, WORD flags, VARTYPE resultType, void* result,
                            const VARTYPE* paramTypes, UINT count, va_list args, EXCEPINFO* excepInfo,
                            UINT* argErr) {
  if (!object || (count && !paramTypes) || !IsResultType(resultType) || (resultType != VT_EMPTY && !result))
    return E_INVALIDARG;
  std::vector<VARIANT> values(count);
  // Set only for a plain VT_BSTR. A string inside a VT_VARIANT argument, or one passed by
  // reference, stays the caller's.
  std::vector<bool> made(count, false);  // strings made here
  va_list list;
  // Leaves the caller's list where it was. A local is also needed because va_list may be an array
  // type, and a parameter of such a type has decayed to a pointer that cannot bind to va_list&.
  va_copy(list, args);
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    if (!ReadArgument(paramTypes[i], list, &values[i])) {
      hr = E_INVALIDARG;
      // Limits the cleanup below to what was read: if the third of five arguments fails, count
      // becomes 2 and only the first two are looked at.
      count = i;
      break;
    }
    made[i] = paramTypes[i] == VT_BSTR;
  }
  va_end(list);
  if (SUCCEEDED(hr)) {
    VARIANT value;
    VariantInit(&value);
    hr = W32DispInvoke(object, id, flags, resultType == VT_EMPTY ? nullptr : &value, values.data(), count,
                       excepInfo, argErr);
    if (SUCCEEDED(hr) && resultType != VT_EMPTY) hr = StoreResult(value, resultType, result);
    // Frees what a failed conversion left behind or a converted value that was copied out; after a
    // handover value is empty and this does nothing.
    VariantClear(&value);
  }
  for (UINT i = 0; i < count; ++i)
    if (made[i]) VariantClear(&values[i]);
  return hr;
}

// Passes no EXCEPINFO, so a caller sees DISP_E_EXCEPTION without its description.
// W32DispInvokeTypedV is the way to get the details.
HRESULT W32DispInvokeTyped(IDispatch* object, DISPID id, WORD flags, VARTYPE resultType, void* result,
                           const VARTYPE* paramTypes, UINT count, ...) {
  va_list args;
  va_start(args, count);
  HRESULT hr =
      W32DispInvokeTypedV(object, id, flags, resultType, result, paramTypes, count, args, nullptr, nullptr);
  va_end(args);
  return hr;
}
