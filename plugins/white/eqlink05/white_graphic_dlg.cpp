/*
 * Asks for the grid on which new graphic bands are placed. Each opening starts from the same
 * defaults, replacing whatever the members held, and OK closes the dialog only when the fields
 * pass their checks and a listed spacing is chosen.
 */
#include "white_graphic_dlg.h"

#include <afx/DDX.h>
#include <win32/controls.h>

#include "white_dialog_ids.h"

namespace white {

CNewGraphicEqDlg::CNewGraphicEqDlg(CWnd* parent) : CDialog(IDD_WHITE_NEW_GRAPHIC, parent) {}

BOOL CNewGraphicEqDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND spacing = ::GetDlgItem(m_hWnd, IDC_WHITE_SPACING);
  ::SendMessageA(spacing, CB_RESETCONTENT, 0, 0);
  // The order matters: the position in the list is the spacing number NextIsoCenter expects, so 1
  // means one third.
  for (const char* entry : {"1/6", "1/3", "2/3", "1"})
    ::SendMessageA(spacing, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  m_lowHz = 20;
  m_highHz = 20000;
  m_spacing = 1;
  m_widthOct = 0.444f;
  UpdateData(FALSE);
  return TRUE;
}

void CNewGraphicEqDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_WHITE_HIGH_HZ, m_highHz);
  // Each range check follows the exchange of its own field, so a refusal returns the focus to that
  // field.
  DDV_MinMaxInt(dx, m_highHz, 20, 20000);
  DDX_Text(dx, IDC_WHITE_LOW_HZ, m_lowHz);
  DDV_MinMaxInt(dx, m_lowHz, 20, 20000);
  DDX_CBIndex(dx, IDC_WHITE_SPACING, m_spacing);
  DDX_Text(dx, IDC_WHITE_WIDTH, m_widthOct);
}

void CNewGraphicEqDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A spacing typed that names no entry gives no grid to place bands on.
  if (m_spacing < 0 || m_spacing > 3) {
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_WHITE_SPACING));
    return;
  }
  EndDialog(IDOK);
}

}  // namespace white
