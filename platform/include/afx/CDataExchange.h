// CDataExchange: one pass of dialog data exchange (DoDataExchange). Loading
// (m_bSaveAndValidate FALSE) puts member values into the controls; saving
// reads and validates them. A failed validation has told the user already:
// Fail puts the focus back on the control last named (selecting an edit
// control's text) and ends the pass with CUserException.
#pragma once

#include <afx/CUserException.h>
#include <win32/types.h>

class CWnd;

class W32_API CDataExchange {
public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  HWND PrepareCtrl(int id);      // the control (a missing id fails the pass)
  HWND PrepareEditCtrl(int id);  // the same, remembered as an edit control
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};
