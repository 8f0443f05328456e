/*
 * Puts go straight to the control, while the getters share Read, which keeps one remembered value
 * per property. The setters leave those values alone: a put moves the control's change count, and
 * the next read sees that.
 */
#include "CTqlamp.h"

#include <afx/COleControlSite.h>
#include <afx/DispatchMap.h>
#include <tqlamp_ids.h>

IMPLEMENT_DYNCREATE(CTqlamp, CWnd)

namespace {
// The control's change count; false when the window holds no control of the framework.
bool ChangeCountOf(const CWnd* wnd, ULONG* changes) {
  COleControlSite* site = wnd->GetControlSite();
  IAfxOleControl* control = site ? site->GetControl() : nullptr;
  if (!control) return false;
  *changes = control->GetChangeCount();
  return true;
}
}  // namespace

const CLSID& CTqlamp::GetClsid() { return CLSID_Tqlamp; }

BOOL CTqlamp::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

LONG CTqlamp::Read(KnownValue& known, DISPID dispid, VARTYPE type) {
  ULONG changes = 0;
  const bool counted = ChangeCountOf(this, &changes);
  // The null test keeps a fresh entry from matching a wrapper without a window.
  if (counted && known.window != nullptr && known.window == m_hWnd && known.changes == changes) return known.value;
  LONG value = 0;
  // A VT_BOOL result is written as a BOOL, so it needs a variable of that type.
  if (type == VT_BOOL) {
    BOOL on = FALSE;
    GetProperty(dispid, VT_BOOL, &on);
    value = on;
  } else {
    GetProperty(dispid, type, &value);
  }
  // The count was taken before the read, so a change made meanwhile leaves this entry outdated and
  // the next read asks again.
  if (counted) known = KnownValue{m_hWnd, changes, value};
  return value;
}

void CTqlamp::SetType(LONG type) { SetProperty(dispidTqlampType, VT_I4, type); }
void CTqlamp::SetCheck(BOOL check) { SetProperty(dispidTqlampCheck, VT_BOOL, check); }

LONG CTqlamp::GetType() { return Read(m_type, dispidTqlampType, VT_I4); }

BOOL CTqlamp::GetCheck() { return static_cast<BOOL>(Read(m_check, dispidTqlampCheck, VT_BOOL)); }

BOOL CTqlamp::GetEnabled() { return static_cast<BOOL>(Read(m_enabled, DISPID_ENABLED, VT_BOOL)); }

void CTqlamp::SetForeColor(OLE_COLOR color) { SetProperty(DISPID_FORECOLOR, VT_I4, color); }

OLE_COLOR CTqlamp::GetForeColor() { return static_cast<OLE_COLOR>(Read(m_foreColor, DISPID_FORECOLOR, VT_I4)); }
