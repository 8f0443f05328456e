/*
 * An options sheet of two pages that exchange their controls with member variables, and count
 * applies and activations.
 */
#include "SampleSheet.h"

#include "sample_ids.h"

BEGIN_MESSAGE_MAP(CCountPage, CPropertyPage)
  ON_EN_CHANGE(IDC_PAGE_COUNT, OnCountChanged)
END_MESSAGE_MAP()

CCountPage::CCountPage() : CPropertyPage(IDD_PAGE_COUNT) {}

void CCountPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PAGE_COUNT, m_count);
  // Must directly follow the exchange of the same field, since a failed check returns the focus to
  // the control exchanged last.
  DDV_MinMaxInt(dx, m_count, 1, 16);
}

void CCountPage::OnCountChanged() { SetModified(TRUE); }

BOOL CCountPage::OnApply() {
  ++m_applied;
  return CPropertyPage::OnApply();
}

CFlagPage::CFlagPage() : CPropertyPage(IDD_PAGE_FLAG) {}

void CFlagPage::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_PAGE_FLAG, m_flag); }

BOOL CFlagPage::OnSetActive() {
  ++m_activations;
  return CPropertyPage::OnSetActive();
}

CSampleSheet::CSampleSheet(CWnd* parent) : CPropertySheet("Options", parent) {
  // The pages are members, so the pointers stay valid as long as the sheet.
  AddPage(&m_countPage);
  AddPage(&m_flagPage);
}
