/*
 * Fills the combo with "None" and then the names, so that a combo index is also the selection
 * number, and reads that index on OK. The numbering relies on the combo keeping the order of
 * insertion.
 */
#include "WeightingCurvesDlg.h"

#include <window_placement.h>
#include <win32/controls.h>

BOOL CWeightingCurvesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MoveWindowToCursor(m_hWnd);
  HWND combo = ::GetDlgItem(m_hWnd, kCurveCombo);
  ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("None"));
  for (const std::string& name : m_names) ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  const int count = static_cast<int>(m_names.size());
  const int shown = m_preselected >= 1 && m_preselected <= count ? m_preselected : 0;
  ::SendMessage(combo, CB_SETCURSEL, shown, 0);
  return TRUE;
}

void CWeightingCurvesDlg::OnOK() {
  // CB_GETCURSEL gives -1 when nothing is selected.
  m_selection = static_cast<int>(::SendDlgItemMessage(m_hWnd, kCurveCombo, CB_GETCURSEL, 0, 0));
  CDialog::OnOK();
}
