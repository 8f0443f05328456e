// COleDispatchDriver: calls a dispatch interface with C arguments.
//
// InvokeHelper(dispid, flags, vtRet, pvRet, paramInfo, ...) takes the
// parameters as a VTS_ list (afx/DispatchMap.h) followed by the values the
// way C passes them (VTS_I2, VTS_I4, VTS_BOOL as int; VTS_R4/VTS_R8 as
// double; VTS_BSTR as const char*; by-reference ones as pointers). The
// result is stored at pvRet as vtRet says (VT_I2 short*, VT_I4 LONG*, VT_BOOL
// BOOL*, VT_R8 double*, VT_BSTR a CString* ...; VT_EMPTY none). A failed
// call throws COleDispatchException (the object's own error when it raised
// one), or COleException when there is no object attached.
#pragma once

#include <afx/CString.h>
#include <win32/oleauto.h>

class COleException;

class W32_API COleDispatchDriver {
public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE)
      : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver() { ReleaseDispatch(); }

  // Creates the object of clsid (in-process) and attaches its IDispatch.
  BOOL CreateDispatch(REFCLSID clsid, COleException* error = nullptr);
  // Takes dispatch (releasing the one held before); with autoRelease the
  // reference is released by ReleaseDispatch or the destructor.
  void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...);
  void InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, va_list args);
  void GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const;
  // The value follows vtProp, passed as for InvokeHelper.
  void SetProperty(DISPID dispid, UINT vtProp, ...);  // a VARTYPE (promoted: it precedes the ...)

  operator LPDISPATCH() const { return m_lpDispatch; }

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};


