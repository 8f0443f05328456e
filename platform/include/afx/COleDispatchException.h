// COleException and COleDispatchException: a failed COM call, and a
// dispatch call the object rejected (with the object's own error text).
#pragma once

#include <afx/CException.h>
#include <afx/CString.h>
#include <win32/oleauto.h>

class W32_API COleException : public CException {
  DECLARE_DYNAMIC(COleException)
public:
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) override;
  SCODE m_sc = S_OK;
};

class W32_API COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
public:
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) override;
  WORD m_wCode = 0;
  SCODE m_scError = S_OK;  // the failure: the object's own SCODE, or the Invoke result
  CString m_strSource;
  CString m_strDescription;
  DWORD m_dwHelpContext = 0;
};

[[noreturn]] W32_API void AfxThrowOleException(SCODE sc);
// Throws a COleDispatchException for a failed Invoke: from the object's
// EXCEPINFO when the result is DISP_E_EXCEPTION, else from the result.
[[noreturn]] W32_API void AfxThrowOleDispatchException(HRESULT hr, const EXCEPINFO* info);
