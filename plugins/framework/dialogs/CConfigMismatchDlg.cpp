/*
 * Puts a choice between two configurations into words and reports it through m_changeHardware. The
 * constructor composes the message, the data exchange shows it, OnInitDialog labels the two
 * buttons, and OnOK turns the checked one into the result.
 */
#include "CConfigMismatchDlg.h"

#include <afx/DDX.h>

#include <cstdio>

#include "dialog_ids.h"

CConfigMismatchDlg::CConfigMismatchDlg(const char* shortName, const char* hardware, const char* software, CWnd* parent)
    : CDialog(IDD_CONFIG_MISMATCH, parent), m_shortName(shortName), m_hardware(hardware), m_software(software) {
  char text[512];
  std::snprintf(text, sizeof text,
                "The %s hardware is in a \"%s\" configuration but the current Tessra software is in a \"%s\" "
                "configuration.",
                shortName, hardware, software);
  m_message = text;
}

void CConfigMismatchDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MISMATCH_TEXT, m_message);
}

BOOL CConfigMismatchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_MISMATCH_HARDWARE, IDC_MISMATCH_SOFTWARE, IDC_MISMATCH_SOFTWARE);
  char text[256];
  // The names cross over: changing the hardware leads to the software's configuration, and
  // changing the software leads to the hardware's.
  std::snprintf(text, sizeof text, "Change %s hardware to \"%s\".", static_cast<const char*>(m_shortName),
                static_cast<const char*>(m_software));
  ::SetDlgItemTextA(m_hWnd, IDC_MISMATCH_HARDWARE, text);
  std::snprintf(text, sizeof text, "Change Tessra software to \"%s\".", static_cast<const char*>(m_hardware));
  ::SetDlgItemTextA(m_hWnd, IDC_MISMATCH_SOFTWARE, text);
  return TRUE;
}

void CConfigMismatchDlg::OnOK() {
  // The caller should read this only after IDOK, because it is 0 until then.
  m_changeHardware = IsDlgButtonChecked(IDC_MISMATCH_HARDWARE) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
