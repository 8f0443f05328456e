/*
 * Runs the warning modally and hands its tick box's state back to the application.
 */
#include "ColorDepthDlg.h"

#include "KaApp.h"

#include <win32/controls.h>

void CColorDepthDlg::OnCancel() {
  // Read before the base class closes the box, while the control still exists.
  m_doNotShow = IsDlgButtonChecked(kDoNotShow) == BST_CHECKED ? 1 : 0;
  CDialog::OnCancel();
}

int CKaApp::RunColorDepthWarning() {
  CColorDepthDlg dialog;
  dialog.DoModal();
  return dialog.m_doNotShow;
}
