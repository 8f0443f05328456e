/*
 * Holds the mouse capture and one count in the owner's busy counter from initialisation until
 * DestroyWindow. The capture sends mouse messages to the dialog itself, so a click on Cancel is
 * pieced together from a press and a release that both hit the button.
 */
#include "MeasuringDelayDlg.h"

#include <win32/controls.h>

BEGIN_MESSAGE_MAP(CMeasuringDelayDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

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
  // m_counted pairs this with the increment in OnInitDialog, so a repeated call cannot lower the
  // counter twice.
  if (m_counted && m_busy) --*m_busy;
  m_counted = false;
  return CDialog::DestroyWindow();
}

bool CMeasuringDelayDlg::OnCancelButton(CPoint point) const {
  HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
  return cancel && ::IsWindowVisible(cancel) && ::IsWindowEnabled(cancel) &&
         ::ChildWindowFromPoint(m_hWnd, point) == cancel;
}

void CMeasuringDelayDlg::OnLButtonDown(UINT, CPoint point) { m_cancelPressed = OnCancelButton(point); }

void CMeasuringDelayDlg::OnLButtonUp(UINT, CPoint point) {
  const bool click = m_cancelPressed && OnCancelButton(point);
  m_cancelPressed = false;
  if (click) OnCancel();
}
