// CTqlamp: the program's window object for an LED indicator control. Each
// member is one dispatch call on the control; a call the control refuses
// raises COleDispatchException, which the wrapper does not catch.
//
// Create makes the control by class id; a control placed by a dialog template
// is bound with CWnd::AttachControlSite(parent, id).
#pragma once

#include <afx/CWnd.h>
#include <win32/oleauto.h>

class CTqlamp : public CWnd {
  DECLARE_DYNCREATE(CTqlamp)
public:
  static const CLSID& GetClsid();
  virtual BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetType(LONG type);    // 0 lamp, 1 arrow, 2 quadrants, 3 push button
  LONG GetType();
  void SetCheck(BOOL check);  // pressed in / lit
  BOOL GetCheck();
  BOOL GetEnabled();
  void SetForeColor(OLE_COLOR color);
  OLE_COLOR GetForeColor();
};
