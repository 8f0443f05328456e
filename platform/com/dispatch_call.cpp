// Calling a dispatch interface with arguments in declared order.
#include <utility>
#include <vector>

#include <win32/dispatch_table.h>

HRESULT W32DispInvoke(IDispatch* object, DISPID id, WORD flags, VARIANT* result, const VARIANT* args, UINT count,
                      EXCEPINFO* excepInfo, UINT* argErr) {
  if (!object || (count && !args)) return E_INVALIDARG;
  // Bitwise copies: strings and interface pointers still belong to the caller, so nothing here is
  // cleared after the call.
  std::vector<VARIANT> reversed(args ? args : nullptr, args ? args + count : nullptr);
  // DISPPARAMS wants the last argument first. With three arguments, 0 and 2 change places and 1
  // stays.
  for (UINT i = 0; i < count / 2; ++i) std::swap(reversed[i], reversed[count - 1 - i]);
  // A property put must mark its value with this named argument; W32DispatchTable::Invoke, for
  // one, refuses a put without it.
  DISPID named = DISPID_PROPERTYPUT;
  bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{count ? reversed.data() : nullptr, put ? &named : nullptr, count, put ? 1u : 0u};
  if (put && count != 1) return DISP_E_BADPARAMCOUNT;
  // Overwrites without releasing, so the caller must not pass a VARIANT that still owns something.
  if (result) VariantInit(result);
  UINT dummy = 0;
  // On a bad argument, argErr receives an index into the reversed array: for three arguments, 2
  // means the first declared one.
  HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excepInfo,
                              argErr ? argErr : &dummy);
  // An object may leave the description of its exception to be filled in on demand.
  if (hr == DISP_E_EXCEPTION && excepInfo && excepInfo->pfnDeferredFillIn) {
    excepInfo->pfnDeferredFillIn(excepInfo);
    // Cleared so that nobody runs the fill-in a second time.
    excepInfo->pfnDeferredFillIn = nullptr;
  }
  return hr;
}

HRESULT W32DispIdOfName(IDispatch* object, const char* name, DISPID* id) {
  if (!object || !name || !id) return E_INVALIDARG;
  // GetIDsOfNames takes pointers to writable text, so the converted name is kept in a local string
  // for the length of the call.
  std::u16string wide = W32Utf16FromUtf8(name);
  LPOLESTR names[] = {wide.data()};
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}
