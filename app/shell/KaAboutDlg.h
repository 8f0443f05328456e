// The About dialog (template "ABOUTBOX"), shown modally from the Help menu and
// modeless as the start-up splash.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CDialog.h>

class CKaAboutDlg : public CDialog {
public:
  CKaAboutDlg() = default;                     // the application's member; template chosen at creation
  CKaAboutDlg(LPCTSTR templateName, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;      // closes only the modal About box; the splash ignores it
  void OnCancel() override;
  // The splash posts the view's start-up message to notifyWindow (when set)
  // before its window goes.
  BOOL DestroyWindow() override;

  // The splash's timer: each time it runs out the application looks whether the splash's time is up.
  static constexpr UINT_PTR kSplashTimer = 1;

  int m_bModalFlag = 1;  // 0 while it is the splash
  HWND m_hNotify = nullptr;

  // The version line of control 158, from the program's own strings.
  static CString VersionText();
  // The grey brush every About box and the splash paint with: made on first
  // use, freed at the program's exit.
  static HBRUSH SharedBrush();
  static void FreeSharedBrush();

protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnTimer(UINT id);
  DECLARE_MESSAGE_MAP()

private:
  CBitmapButton m_logo;  // control 239, its bitmaps named after its caption
};
