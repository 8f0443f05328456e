// The CWnd members that make and drive contained controls.
#include <afx/AfxOle.h>
#include <afx/COleControlSite.h>
#include <afx/COleDispatchException.h>
#include <afx/CWnd.h>
#include <afx/DispatchMap.h>
#include <tqlog.h>

#include <cstdarg>

// Needs a parent with a window and an object without one. The handle is stored without Attach, so
// the destructor does not destroy the control, and FromHandlePermanent does not find this object.
BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
  if (!AfxIsControlContainerEnabled()) {
    _log(1, "CreateControl: control containment is not enabled\n");
    return FALSE;
  }
  HRESULT hr = S_OK;
  COleControlSite* site = COleControlSite::Create(parent->m_hWnd, clsid, windowName, style, rect, id, &hr);
  if (!site) {
    _log(1, "CreateControl: the control was not made (0x%08x)\n", static_cast<unsigned>(hr));
    return FALSE;
  }
  m_hWnd = site->GetWindow();  // named, not owned: the site and its window live on their own
  return TRUE;
}

// Names a control that already exists in the parent. A window without a control site is refused,
// so the property calls below have a driver to use.
BOOL CWnd::AttachControlSite(CWnd* parent, UINT id) {
  if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  if (!control || !COleControlSite::FromWindow(control)) return FALSE;
  m_hWnd = control;
  return TRUE;
}

COleControlSite* CWnd::GetControlSite() const { return m_hWnd ? COleControlSite::FromWindow(m_hWnd) : nullptr; }

IUnknown* CWnd::GetControlUnknown() const {
  COleControlSite* site = GetControlSite();
  return site ? site->GetControlUnknown() : nullptr;
}

namespace {
// The reference points into the site and is valid only as long as the site lives.
COleDispatchDriver& DriverOf(const CWnd* wnd) {
  COleControlSite* site = wnd->GetControlSite();
  if (!site) AfxThrowOleException(E_UNEXPECTED);  // not a control's window
  return site->m_dispDriver;
}
}  // namespace

void CWnd::InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...) {
  // Fetched before va_start, so a throw for a missing site leaves no argument list open.
  COleDispatchDriver& driver = DriverOf(this);
  va_list args;
  va_start(args, paramInfo);
  try {
    driver.InvokeHelperV(dispid, flags, vtRet, pvRet, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CWnd::GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const { DriverOf(this).GetProperty(dispid, vtProp, pvProp); }

// vtProp is a UINT because va_start needs a last named parameter that default promotion does not
// change, and a VARTYPE is a short.
void CWnd::SetProperty(DISPID dispid, UINT vtProp, ...) {
  COleDispatchDriver& driver = DriverOf(this);
  // Builds a one-parameter type string ended by 0. By-reference types are marked with 0x40, as
  // VT_BYREF does not fit a byte: VT_BYREF | VT_I4 (0x4003) becomes 0x43.
  BYTE params[2] = {static_cast<BYTE>(vtProp & VT_BYREF ? 0x40 | (vtProp & 0xff) : vtProp), 0};
  va_list args;
  va_start(args, vtProp);
  try {
    driver.InvokeHelperV(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
