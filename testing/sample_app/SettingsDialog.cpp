/*
 * Ties the dialog's members to its controls through one exchange list, which runs in both
 * directions: members to controls on opening, controls to members on saving.
 */
#include "SettingsDialog.h"

#include "sample_ids.h"

CSettingsDialog::CSettingsDialog(CWnd* parent) : CDialog(IDD_SETTINGS, parent) {}

BOOL CSettingsDialog::OnInitDialog() {
  m_logo.AutoLoad(IDC_LOGO, this);
  CDialog::OnInitDialog();
  return TRUE;
}

void CSettingsDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_MODE, m_modeBox);
  DDX_Text(dx, IDC_LEVEL, m_level);
  // A check directly follows the exchange of its own value, because a failure returns the focus to
  // the control exchanged last.
  DDV_MinMaxInt(dx, m_level, 1, 100);
  DDX_Text(dx, IDC_GAIN, m_gain);
  DDV_MinMaxDouble(dx, m_gain, -20.0, 10.0);
  DDX_Text(dx, IDC_NAME, m_name);
  DDV_MaxChars(dx, m_name, 8);
  DDX_Check(dx, IDC_ENABLE, m_enable);
  DDX_Radio(dx, IDC_RADIO1, m_radio);
  DDX_CBIndex(dx, IDC_MODE, m_mode);
}
