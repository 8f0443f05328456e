/*
 * Turns messages from a page's own controls into calls on the owning window and leaves the others
 * to CDialog. OnCommand relies on m_filling, which SafeUpdateData sets while it writes the fields,
 * because those writes send EN_CHANGE too.
 */
#include "DbxPage.h"

#include "CMyeq.h"
#include "DbxSystemControlDlg.h"

namespace dbx {

CDbxPage::CDbxPage(CSystemControlDlg& owner, UINT templateId)
    : CDialog(templateId, nullptr), m_owner(owner), m_templateId(templateId) {}

bool CDbxPage::Create(CWnd* tabs) { return CDialog::Create(m_templateId, tabs) != FALSE; }

BOOL CDbxPage::SafeUpdateData(BOOL save) {
  if (m_inExchange) return TRUE;
  m_inExchange = true;
  if (!save) m_filling = true;
  const BOOL result = UpdateData(save);
  m_filling = false;
  m_inExchange = false;
  return result;
}

BOOL CDbxPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;  // a choice reaches the device once, the one settled on
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // lParam is zero for menu and accelerator commands, which are not the page's.
  if (lParam && Owns(id)) {
    if (code == BN_CLICKED || code == CBN_SELCHANGE) {
      // When the exchange fails nothing is applied, but the message still counts as handled.
      if (SafeUpdateData(TRUE)) m_owner.ApplyChanges();
      return TRUE;
    }
    if (code == EN_CHANGE || code == CBN_DROPDOWN) {
      if (!m_filling) m_owner.SetModified();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDbxPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == UDN_DELTAPOS && Owns(static_cast<int>(header->idFrom))) {
    m_owner.OnApply();  // typed values first
    // Notices are held for the step alone; the window is refreshed after their release. A negative
    // iDelta counts as up.
    m_owner.Device().HoldHostNotices();
    Step(static_cast<int>(header->idFrom), reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0);
    m_owner.Device().ReleaseHostNotices();
    m_owner.UpdateFromModel();
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

}  // namespace dbx
