/*
 * Wraps an IDispatch pointer and turns typed C++ calls into automation calls. The pointer is held
 * with a flag saying whether the driver owns a reference, and attaching, copying and releasing
 * work on that pair. Property reads, property writes and method calls all end in InvokeHelperV,
 * which passes the variadic arguments on with their types and raises failures as exceptions.
 */
#include <afx/COleDispatchDriver.h>
#include <afx/COleDispatchException.h>
#include <afx/DispatchMap.h>
#include <win32/com.h>

#include <cstdarg>

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this != &other) {
    // The new reference is taken before AttachDispatch releases the old one: if both drivers hold
    // the same object, releasing first could destroy it.
    if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
    AttachDispatch(other.m_lpDispatch, TRUE);
  }
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error) {
  LPDISPATCH dispatch = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&dispatch));
  // A failed creation leaves the dispatch held so far in place, since AttachDispatch runs only on
  // success.
  if (FAILED(hr)) {
    if (error) error->m_sc = hr;
    return FALSE;
  }
  AttachDispatch(dispatch, TRUE);
  return TRUE;
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

// Gives the pointer up without a Release, so the caller takes over whatever reference the driver
// held.
LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH d = m_lpDispatch;
  m_lpDispatch = nullptr;
  return d;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo,
                                      ...) {
  va_list args;
  va_start(args, paramInfo);
  // va_end has to run on the throwing path too, as InvokeHelperV reports errors by exception.
  try {
    InvokeHelperV(dispid, flags, vtRet, pvRet, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo,
                                       va_list args) {
  if (!m_lpDispatch) AfxThrowOleException(E_UNEXPECTED);
  std::basic_string<VARTYPE> types = AfxVarTypesOf(paramInfo);
  // A CString result travels as a BSTR and is converted here.
  BSTR text = nullptr;
  void* result = vtRet == VT_BSTR ? static_cast<void*>(&text) : pvRet;
  if (vtRet != VT_EMPTY && pvRet == nullptr) AfxThrowOleException(E_POINTER);
  EXCEPINFO info{};
  UINT argErr = 0;
  HRESULT hr = W32DispInvokeTypedV(m_lpDispatch, dispid, flags, vtRet, result, types.data(),
                                   static_cast<UINT>(types.size()), args, &info, &argErr);
  if (FAILED(hr)) {
    // The throw helper copies the texts out of info first; the handler then frees the BSTRs and
    // lets the exception go on.
    try {
      AfxThrowOleDispatchException(hr, &info);
    } catch (...) {
      SysFreeString(info.bstrSource);
      SysFreeString(info.bstrDescription);
      SysFreeString(info.bstrHelpFile);
      throw;
    }
  }
  if (vtRet == VT_BSTR) {
    *static_cast<CString*>(pvRet) = W32Utf8FromBstr(text).c_str();
    SysFreeString(text);
  }
}

void COleDispatchDriver::GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const {
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dispid, DISPATCH_PROPERTYGET, vtProp, pvProp, VTS_NONE);
}

void COleDispatchDriver::SetProperty(DISPID dispid, UINT vtProp, ...) {
  // The type list ends with 0. VT_BYREF does not fit in a byte, so it becomes 0x40: VT_BYREF |
  // VT_I4 (0x4003) gives 0x43.
  BYTE params[2] = {static_cast<BYTE>(vtProp & VT_BYREF ? 0x40 | (vtProp & 0xff) : vtProp), 0};
  va_list args;
  va_start(args, vtProp);
  try {
    InvokeHelperV(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
