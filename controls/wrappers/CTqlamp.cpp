#include "CTqlamp.h"

#include <afx/DispatchMap.h>
#include <tqlamp_ids.h>

IMPLEMENT_DYNCREATE(CTqlamp, CWnd)

const CLSID& CTqlamp::GetClsid() { return CLSID_Tqlamp; }

BOOL CTqlamp::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

void CTqlamp::SetType(LONG type) { SetProperty(dispidTqlampType, VT_I4, type); }
void CTqlamp::SetCheck(BOOL check) { SetProperty(dispidTqlampCheck, VT_BOOL, check); }

LONG CTqlamp::GetType() {
  LONG type = 0;
  GetProperty(dispidTqlampType, VT_I4, &type);
  return type;
}

BOOL CTqlamp::GetCheck() {
  BOOL check = FALSE;
  GetProperty(dispidTqlampCheck, VT_BOOL, &check);
  return check;
}

BOOL CTqlamp::GetEnabled() {
  BOOL enabled = FALSE;
  GetProperty(DISPID_ENABLED, VT_BOOL, &enabled);
  return enabled;
}

void CTqlamp::SetForeColor(OLE_COLOR color) { SetProperty(DISPID_FORECOLOR, VT_I4, color); }

OLE_COLOR CTqlamp::GetForeColor() {
  LONG color = 0;
  GetProperty(DISPID_FORECOLOR, VT_I4, &color);
  return static_cast<OLE_COLOR>(color);
}
