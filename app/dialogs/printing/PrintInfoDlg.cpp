/*
 * Edits a copy of the print settings in m_fields, which reaches m_settings only through OnOK.
 */
#include "PrintInfoDlg.h"

BEGIN_MESSAGE_MAP(CPrintInfoDlg, CDialog)
  ON_BN_CLICKED(PrintTextFields::kCreatedBy, OnCreatedBy)
END_MESSAGE_MAP()

BOOL CPrintInfoDlg::OnInitDialog() {
  // Must come before the base call, whose data exchange fills the controls from m_fields.
  m_fields.Load(m_settings);
  const BOOL result = CDialog::OnInitDialog();
  m_fields.EnableCreatedBy(m_hWnd);
  return result;
}

void CPrintInfoDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  m_fields.Exchange(dx);
}

void CPrintInfoDlg::OnCreatedBy() { m_fields.OnCreatedBy(m_hWnd); }

void CPrintInfoDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_fields.Store(m_settings);
  CDialog::OnOK();
}
