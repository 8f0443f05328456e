// CTqlamp: the program's window object for an LED indicator control. Each
// setter is one dispatch call on the control; a call the control refuses
// raises COleDispatchException, which the wrapper does not catch.
//
// A getter asks the control only when its properties may have changed since
// the wrapper last read that one (the control's change count moved, or the
// wrapper names another window): the lamp changes its properties only when
// asked, and the program reads them back at every update of its commands.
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

private:
  // A property's value as last read, with the window and change count it was read at.
  struct KnownValue {
    HWND window = nullptr;
    ULONG changes = 0;
    LONG value = 0;
  };
  LONG Read(KnownValue& known, DISPID dispid, VARTYPE type);

  KnownValue m_type, m_check, m_enabled, m_foreColor;
};
