#include "MeasuringDelayDlg.h"

#include <win32/controls.h>

BOOL CMeasuringDelayDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  ::SendDlgItemMessageA(m_hWnd, kProgress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SetCapture();
  if (m_busy) ++*m_busy;
  m_counted = true;
  return TRUE;
}

void CMeasuringDelayDlg::OnCancel() {
  CDialog::OnCancel();
  if (m_onCancel) m_onCancel();
}

BOOL CMeasuringDelayDlg::DestroyWindow() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_counted && m_busy) --*m_busy;
  m_counted = false;
  return CDialog::DestroyWindow();
}
