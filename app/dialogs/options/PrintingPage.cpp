/*
 * Passes the printed-text fields between the page and the host's settings. m_fields holds them in
 * between, and the settings take them only in OnApply, once UpdateData has read the controls.
 */
#include "PrintingPage.h"

#include "OptionsSheet.h"

BEGIN_MESSAGE_MAP(CTabPrint, CPropertyPage)
  ON_BN_CLICKED(PrintTextFields::kCreatedBy, OnCreatedBy)
END_MESSAGE_MAP()

BOOL CTabPrint::OnInitDialog() {
  // Loaded first, because the base call fills the controls from these values.
  m_fields.Load(m_host.Settings());
  const BOOL result = CPropertyPage::OnInitDialog();
  m_fields.EnableCreatedBy(m_hWnd);
  return result;
}

void CTabPrint::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  m_fields.Exchange(dx);
}

BOOL CTabPrint::OnSetActive() {
  m_host.Settings().m_lastTab = kOptionsPrinting;
  return CPropertyPage::OnSetActive();
}

void CTabPrint::OnCreatedBy() { m_fields.OnCreatedBy(m_hWnd); }

BOOL CTabPrint::OnApply() {
  if (!UpdateData(TRUE)) return FALSE;
  m_fields.Store(m_host.Settings());
  return CPropertyPage::OnApply();
}
