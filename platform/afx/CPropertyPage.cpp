/*
 * Implements one page of a property sheet as a dialog that the sheet creates, shows and questions.
 * CreatePage builds the window from the page's template and makes it a child of the sheet. Control
 * data goes into the controls when the page becomes active and back into the variables when it is
 * left. The page and its sheet point at each other, and whichever is destroyed first clears the
 * other's pointer.
 */
#include <afx/CPropertyPage.h>
#include <afx/CPropertySheet.h>
#include <afx/ModuleState.h>
#include <win32/resources.h>

#include "DialogTemplateBuilder.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
  if (captionId != 0) m_strCaption.LoadString(captionId);
}

CPropertyPage::CPropertyPage(LPCTSTR templateName, UINT captionId) : CDialog(templateName) {
  if (captionId != 0) m_strCaption.LoadString(captionId);
}

CPropertyPage::~CPropertyPage() {
  if (m_pSheet != nullptr) m_pSheet->ForgetPage(this);
}

CString CPropertyPage::GetCaption() const {
  // A title in m_psp comes first, then the caption loaded by the constructor, then the caption in
  // the dialog template.
  if (m_psp.dwFlags & PSP_USETITLE && m_psp.pszTitle) return CString(m_psp.pszTitle);
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  HINSTANCE instance = nullptr;
  const void* data = FindTemplate(m_lpszTemplateName, &instance);
  return CString(afx_internal::ReadTemplateCaption(data).c_str());
}

BOOL CPropertyPage::CreatePage(CWnd* sheet) {
  HINSTANCE instance = nullptr;
  const void* data = FindTemplate(m_lpszTemplateName, &instance);
  if (data == nullptr) return FALSE;
  if (!CreateDlgIndirect(data, sheet, instance, m_lpszTemplateName)) return FALSE;
  // A page is a child of the sheet whatever its template says.
  ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_CHILD | WS_TABSTOP);
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  ::EnableWindow(m_hWnd, TRUE);  // page templates are often made disabled
  ::SetParent(m_hWnd, sheet->m_hWnd);
  return TRUE;
}

BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;  // OnInitDialog loaded the data just now
  else UpdateData(FALSE);
  return TRUE;
}

// FALSE, from data that fails validation, makes the sheet stay on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::SetModified(BOOL changed) {
  // Must be set before the sheet is told, because PageChanged asks the pages for their state.
  m_bChanged = changed;
  if (m_pSheet != nullptr) m_pSheet->PageChanged();
}
